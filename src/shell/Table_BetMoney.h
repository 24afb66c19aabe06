#pragma once
// Stake levels of online rooms and the prizes shown for them.
#include <cstdint>
#include <vector>

#include "shell/IBaseTable.h"

class Table_BetMoney : public IBaseTable {
public:
    struct BetMoneyInfo {
        std::int32_t Index = 0;       // stake level, from 0 in file order
        std::int32_t BetMoney = 0;    // coins staked to play
        std::int32_t Reward_4_1 = 0;  // winner's prize in a room of more than two seats
        std::int32_t Reward_4_2 = 0;  // kept; the client shows none
        std::int32_t Reward_2_1 = 0;  // winner's prize in a two-seat room
    };

    static Table_BetMoney* Get() { return Shared<Table_BetMoney>(); }

    std::string_view TableName() const override { return "Table_BetMoney"; }
    void LoadTableData(std::span<const std::uint8_t> bytes) override;

    // The first level whose Index equals index, or nullptr.
    const BetMoneyInfo* GetBetMoneyInfo(int index) const;
    // The level after index, held at the last level.
    const BetMoneyInfo* GetNextBetMoney(int index) const;
    // The level before index, held at level 0.
    const BetMoneyInfo* GetPrevBetMoney(int index) const;
    const std::vector<BetMoneyInfo>& GetBetMoneyList() const { return m_betMoneyList; }

private:
    std::vector<BetMoneyInfo> m_betMoneyList;
};
