/*
 * Loads the phrases into a map for lookup by number and a list that keeps file order; both hold
 * the same pairs.
 */
#include "shell/Table_QuickChat.h"

#include "base/CSVProcessor.h"
#include "shell/DebugUtil.h"

namespace {
// Lives as long as the program, so GetValue can return a reference to it for an absent number.
const std::string kEmpty;
}

void Table_QuickChat::LoadTableData(std::span<const std::uint8_t> bytes) {
    CSVFile file = CSVProcessor::ReadBytes(bytes);
    tableData.clear();
    m_entries.clear();
    const int index = file.GetCategoryIndex("Index");
    const int label = file.GetCategoryIndex("LabelKey");
    for (int line = FirstDataLine; line < file.LineCount(); ++line) {
        const std::int32_t number = Get_int32(file.GetFieldText(line, index));
        const std::string& key = file.GetFieldText(line, label);
        // A refused insert must also skip the list, or the two containers would differ.
        if (!tableData.emplace(number, key).second) {
            DebugUtil::Warning("Table_QuickChat: index {0} repeats on line {1}; the first key is kept",
                               number, line);
            continue;
        }
        m_entries.emplace_back(number, key);
    }
    file.Dispose();
}

const std::string& Table_QuickChat::GetValue(std::int32_t key) const {
    if (auto it = tableData.find(key); it != tableData.end()) return it->second;
    return kEmpty;
}
