/*
 * Builds the persistent object that carries the game tables and loads them on request.
 * CreateTablesObject attaches the loader beside the tables; LoadAllTables later finds them through
 * their common IBaseTable interface, so it needs no knowledge of the concrete types.
 */
#include "shell/TableLoaderManager.h"

#include "shell/DebugUtil.h"
#include "shell/Table_BetMoney.h"
#include "shell/Table_Country.h"
#include "shell/Table_Define.h"
#include "shell/Table_IngameColor.h"
#include "shell/Table_Picture.h"
#include "shell/Table_QuickChat.h"
#include "shell/Table_SpinBoard.h"

rt::GameObject* TableLoaderManager::CreateTablesObject(rt::Runtime& runtime) {
    rt::GameObject* object = runtime.CreateObject("tables");
    object->SetTag(std::string(SW_TAG::TABLES));
    runtime.DontDestroyOnLoad(object);
    object->AddComponent<TableLoaderManager>();
    object->AddComponent<Table_BetMoney>();
    object->AddComponent<Table_Country>();
    object->AddComponent<Table_Define>();
    object->AddComponent<Table_IngameColor>();
    object->AddComponent<Table_Picture>();
    object->AddComponent<Table_QuickChat>();
    object->AddComponent<Table_SpinBoard>();
    return object;
}

void TableLoaderManager::LoadAllTables() {
    if (m_tableLoaded) return;
    // Set before the loading starts, so a call made while a table loads returns at once.
    // IsTableLoaded therefore answers true during the loading too.
    m_tableLoaded = true;
    m_gameTables = GetGameObject().GetComponentsInChildren<IBaseTable>();
    for (IBaseTable* table : m_gameTables) table->LoadTable();
    DebugUtil::Log("Tables loaded: {0}", m_gameTables.size());
}
