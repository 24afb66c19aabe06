#pragma once
// The base of the game tables. A table is a component on the persistent object tagged "tables"
// (or one of its children) and is read once, through TableLoaderManager::LoadAllTables; it can
// also be used as a plain object and loaded from any resource store (tests, tools).
//
// Loading reads the packaged text resource "Table/<name>" as CSV: line 0 is the header, lines 1
// and 2 are notes for the designers and are skipped, every further line is one entry. A column
// whose header is absent reads as 0 or the empty string. A missing resource is logged with its
// path and leaves the table empty and not loaded; the other tables load as usual.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/Component.h"
#include "runtime/IResources.h"
#include "runtime/Shared.h"
#include "shell/SW_TAG.h"

class IBaseTable : public rt::Component {
public:
    // The first line that holds an entry.
    static constexpr int FirstDataLine = 3;

    bool IsLoaded() const { return m_isLoaded; }

    // Reads the table from the current runtime's packaged resources.
    virtual void LoadTable();
    // Reads the table from the given store.
    void LoadTable(const rt::IResources& resources);

    // The resource "Table/<tableName>", or nothing when it is missing.
    static std::optional<std::vector<std::uint8_t>> GetTextAsset(const rt::IResources& resources,
                                                                 std::string_view tableName);

    // Field texts through the tables' fast conversions, cut to 32, 16 or 8 bits.
    static std::int32_t Get_int32(std::string_view text);
    static std::int16_t Get_short(std::string_view text);
    static std::uint8_t Get_Byte(std::string_view text);
    static float Get_float(std::string_view text);

    // The table's resource name ("Table_Define"); empty for the base, which loads nothing.
    virtual std::string_view TableName() const { return {}; }

    // Replaces the table's entries with those of the CSV bytes.
    virtual void LoadTableData(std::span<const std::uint8_t> bytes) { (void)bytes; }

protected:
    // Behind each table's Get(): the first T on the object tagged "tables" or its active
    // children, kept in the current runtime's slot (the rule of runtime/Shared.h).
    template <class T>
    static T* Shared() {
        return rt::TaggedComponent<T>(SW_TAG::TABLES, rt::TagSearch::ObjectAndChildren);
    }

    bool m_isLoaded = false;
};
