#pragma once
// The quick-chat phrases of online matches by number, as text keys.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "shell/IBaseTable.h"

class Table_QuickChat : public IBaseTable {
public:
    static Table_QuickChat* Get() { return Shared<Table_QuickChat>(); }

    std::string_view TableName() const override { return "Table_QuickChat"; }
    // One pair per line from "Index" and "LabelKey"; a number seen before keeps its first key,
    // with a warning naming it.
    void LoadTableData(std::span<const std::uint8_t> bytes) override;

    // The phrase's text key, or the empty string when the number is absent.
    const std::string& GetValue(std::int32_t key) const;

    // The pairs kept, in file order (for lists of phrases).
    const std::vector<std::pair<std::int32_t, std::string>>& Entries() const { return m_entries; }

private:
    std::unordered_map<std::int32_t, std::string> tableData;
    std::vector<std::pair<std::int32_t, std::string>> m_entries;
};
