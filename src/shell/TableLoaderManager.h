#pragma once
// Loads every game table once per run. The manager and the seven tables sit on the persistent
// object tagged "tables" (tables may also sit on its children); the login state calls
// LoadAllTables on each visit, and only the first call reads anything.
#include <vector>

#include "runtime/Component.h"
#include "runtime/Runtime.h"
#include "runtime/Shared.h"
#include "shell/IBaseTable.h"
#include "shell/SW_TAG.h"

class TableLoaderManager : public rt::Component {
public:
    static TableLoaderManager* Get() { return rt::TaggedComponent<TableLoaderManager>(SW_TAG::TABLES); }

    // The persistent "tables" object with the manager and the seven tables, in load order:
    // BetMoney, Country, Define, IngameColor, Picture, QuickChat, SpinBoard.
    static rt::GameObject* CreateTablesObject(rt::Runtime& runtime);

    // First call: collects the tables on this object and its active children, in the order they
    // were attached, and loads each. Later calls do nothing.
    void LoadAllTables();

    bool IsTableLoaded() const { return m_tableLoaded; }
    const std::vector<IBaseTable*>& GameTables() const { return m_gameTables; }

private:
    bool m_tableLoaded = false;
    std::vector<IBaseTable*> m_gameTables;
};
