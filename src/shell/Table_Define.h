#pragma once
// General numbers of the game by name (the tokens' animation times in milliseconds, ...).
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "shell/IBaseTable.h"

class Table_Define : public IBaseTable {
public:
    static Table_Define* Get() { return Shared<Table_Define>(); }

    std::string_view TableName() const override { return "Table_Define"; }
    // One pair per line from "Key" and "Value"; a key seen before keeps its first value, with a
    // warning naming it.
    void LoadTableData(std::span<const std::uint8_t> bytes) override;

    // The value, or 0 when the key is absent.
    std::int32_t GetValue(std::string_view key) const;

    const std::unordered_map<std::string, std::int32_t>& Data() const { return tableData; }

private:
    std::unordered_map<std::string, std::int32_t> tableData;
};
