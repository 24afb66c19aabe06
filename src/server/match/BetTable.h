#pragma once
// The stake table (Table_BetMoney): what each seat stakes at a row and what the places win.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "protocol/ChannelRecords.h"

namespace server::match {

struct BetRow {
    int index = 0;
    std::int32_t betMoney = 0;
    std::int32_t reward41 = 0;  // first place of a room of three or more seats
    std::int32_t reward42 = 0;  // second place there
    std::int32_t reward21 = 0;  // winner of a two-seat room
};

class BetTable {
public:
    BetTable() = default;
    explicit BetTable(std::vector<BetRow> rows) : m_rows(std::move(rows)) {}
    // Empty with `error` set when the file cannot be read or a row is not numbers.
    static BetTable Load(const std::filesystem::path& csv, std::string& error);

    const BetRow* Row(int index) const;
    bool Empty() const { return m_rows.empty(); }
    // The prizes of the places of a room of that many seats.
    static std::vector<RANK_REWARD_INFO> Rewards(const BetRow& row, int seats);

private:
    std::vector<BetRow> m_rows;
};

}  // namespace server::match
