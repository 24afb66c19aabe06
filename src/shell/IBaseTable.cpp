/*
 * Fetches a table's packaged CSV and hands its bytes to the derived class's LoadTableData. The
 * overload without arguments only finds the current runtime's store; the other does the reading
 * and sets m_isLoaded.
 */
#include "shell/IBaseTable.h"

#include "shell/DebugUtil.h"
#include "shell/StringConst.h"
#include "shell/StringUtil.h"
#include "shell/Util.h"

void IBaseTable::LoadTable() {
    if (TableName().empty()) return;
    rt::Runtime* runtime = rt::Runtime::Current();
    if (!runtime || !runtime->Resources()) {
        // Entries and m_isLoaded stay as they were here, unlike with a missing resource.
        DebugUtil::Error("{0}: no packaged resources to load from", TableName());
        return;
    }
    LoadTable(*runtime->Resources());
}

void IBaseTable::LoadTable(const rt::IResources& resources) {
    if (TableName().empty()) return;
    auto bytes = GetTextAsset(resources, TableName());
    if (!bytes) {
        DebugUtil::Error("Table resource missing: {0}",
                         StringUtil::Format(StringConst::PATH_TABLE, TableName()));
        LoadTableData({});  // empty, as a table holds exactly the lines of its resource
        // Reset as well, since an earlier load may have set it.
        m_isLoaded = false;
        return;
    }
    LoadTableData(*bytes);
    m_isLoaded = true;
}

std::optional<std::vector<std::uint8_t>> IBaseTable::GetTextAsset(const rt::IResources& resources,
                                                                  std::string_view tableName) {
    return resources.LoadBytes(StringUtil::Format(StringConst::PATH_TABLE, tableName));
}

std::int32_t IBaseTable::Get_int32(std::string_view text) {
    return Util::FastParseInt(text);
}
std::int16_t IBaseTable::Get_short(std::string_view text) {
    // The cast keeps the low 16 bits: 65537 becomes 1.
    return static_cast<std::int16_t>(Util::FastParseInt(text));
}
std::uint8_t IBaseTable::Get_Byte(std::string_view text) {
    // The low 8 bits remain: 300 becomes 44.
    return static_cast<std::uint8_t>(Util::FastParseInt(text));
}
float IBaseTable::Get_float(std::string_view text) {
    return Util::FastParseFloat(text);
}
