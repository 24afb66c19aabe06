#include "server/match/BetTable.h"

#include <algorithm>
#include <charconv>

#include "base/CSVProcessor.h"

namespace server::match {

namespace {

// The whole text must be one number that fits 32 bits: "500" passes, while "500 ", "+500" and an
// empty field fail.
bool Number(const std::string& text, std::int32_t& out) {
    const auto r = std::from_chars(text.data(), text.data() + text.size(), out);
    return r.ec == std::errc{} && r.ptr == text.data() + text.size();
}

RANK_REWARD_INFO Place(int rank, std::int32_t coins) {
    RANK_REWARD_INFO r;
    r.byRankOrder = static_cast<std::uint8_t>(rank);
    r.iRewardGameMoney = coins;
    return r;
}

}  // namespace

BetTable BetTable::Load(const std::filesystem::path& csv, std::string& error) {
    const auto file = CSVProcessor::ReadFile(csv);
    if (!file) {
        error = "cannot read " + csv.string();
        return {};
    }
    const int cols[] = {file->GetCategoryIndex("Index"), file->GetCategoryIndex("BetMoney"),
                        file->GetCategoryIndex("Reward_4_1"), file->GetCategoryIndex("Reward_4_2"),
                        file->GetCategoryIndex("Reward_2_1")};
    for (int c : cols)
        if (c < 0) {
            error = csv.string() + " lacks Index, BetMoney, Reward_4_1, Reward_4_2 or Reward_2_1";
            return {};
        }
    std::vector<BetRow> rows;
    // The rows after the header that name types and meanings have no number in Index.
    for (int line = 1; line < file->LineCount(); ++line) {
        BetRow row;
        std::int32_t index = 0;
        if (!Number(file->GetFieldText(line, cols[0]), index)) continue;
        row.index = index;
        // Indexes must run 0, 1, 2 without gap or repeat, since Row subscripts by them: after two
        // stored rows the next must say 2.
        if (!Number(file->GetFieldText(line, cols[1]), row.betMoney) ||
            !Number(file->GetFieldText(line, cols[2]), row.reward41) ||
            !Number(file->GetFieldText(line, cols[3]), row.reward42) ||
            !Number(file->GetFieldText(line, cols[4]), row.reward21) || row.betMoney < 0 ||
            index != static_cast<int>(rows.size())) {
            error = csv.string() + ": bad row " + std::to_string(line + 1);
            return {};
        }
        rows.push_back(row);
    }
    return BetTable(std::move(rows));
}

// The pointer reaches into this table's own vector, so it must not outlive the table.
const BetRow* BetTable::Row(int index) const {
    if (index < 0 || index >= static_cast<int>(m_rows.size())) return nullptr;
    return &m_rows[static_cast<std::size_t>(index)];
}

std::vector<RANK_REWARD_INFO> BetTable::Rewards(const BetRow& row, int seats) {
    constexpr int TableSeats = 4;
    seats = std::clamp(seats, 1, TableSeats);
    std::vector<RANK_REWARD_INFO> places;
    if (seats <= 2) {
        places = {Place(1, row.reward21)};
    } else {
        // The table's prizes are for four stakes; fewer seats win their share of them.
        auto share = [&](std::int32_t coins) {
            return static_cast<std::int32_t>(static_cast<std::int64_t>(coins) * seats / TableSeats);
        };
        places = {Place(1, share(row.reward41)), Place(2, share(row.reward42))};
    }
    // Never more out than the seats' stakes in, whatever the table says.
    const std::int64_t in = static_cast<std::int64_t>(row.betMoney) * seats;
    std::int64_t out = 0;
    for (const RANK_REWARD_INFO& p : places) out += std::max(0, p.iRewardGameMoney);
    if (out > in)
        for (RANK_REWARD_INFO& p : places)
            p.iRewardGameMoney = static_cast<std::int32_t>(
                static_cast<std::int64_t>(std::max(0, p.iRewardGameMoney)) * in / out);
    return places;
}

}  // namespace server::match
