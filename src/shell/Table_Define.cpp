/*
 * Loads named integer settings from CSV bytes into a map and answers lookups by key.
 */
#include "shell/Table_Define.h"

#include "base/CSVProcessor.h"
#include "shell/DebugUtil.h"

void Table_Define::LoadTableData(std::span<const std::uint8_t> bytes) {
    CSVFile file = CSVProcessor::ReadBytes(bytes);
    tableData.clear();
    const int key = file.GetCategoryIndex("Key");
    const int value = file.GetCategoryIndex("Value");
    for (int line = FirstDataLine; line < file.LineCount(); ++line) {
        const std::string& name = file.GetFieldText(line, key);
        // emplace leaves an existing entry untouched and returns false in second, which triggers
        // the warning.
        if (!tableData.emplace(name, Get_int32(file.GetFieldText(line, value))).second) {
            DebugUtil::Warning("Table_Define: key \"{0}\" repeats on line {1}; the first value is kept", name,
                               line);
        }
    }
    file.Dispose();
}

std::int32_t Table_Define::GetValue(std::string_view key) const {
    if (auto it = tableData.find(std::string(key)); it != tableData.end()) return it->second;
    // A missing key reads as 0, so callers cannot tell it from a stored 0.
    return 0;
}
