#pragma once
// Coins, crystals and results of the people in rooms and matches, kept by the server's store.
// Each call is one transaction: it happens whole or not at all. Bots never reach it.
#include <cstdint>
#include <optional>
#include <vector>

namespace server::match {

struct Balance {
    std::int32_t coins = 0;
    std::int32_t crystals = 0;
};

// One seat's result, paid when it is decided.
struct SeatResult {
    std::int32_t uid = 0;
    int rank = 0;            // place from 1; 0 for a seat that gave up
    std::int32_t prize = 0;  // coins won
    std::int32_t exp = 0;    // experience won
    bool win = false;        // counts as an online win, else as a loss
};

// The account's totals after a result.
struct ResultTotals {
    std::int16_t level = 1;
    std::int32_t exp = 0;
    std::int32_t expMin = 0;
    std::int32_t expMax = 0;
    std::int32_t winCount = 0;
    std::int32_t loseCount = 0;
    std::int32_t score = 0;
    Balance balance;
};

class IMatchBank {
public:
    virtual ~IMatchBank() = default;
    virtual std::optional<Balance> BalanceOf(std::int32_t uid) = 0;
    // Takes `stake` coins from every account for the room's match, all or none; false when one of
    // them lacks it. Each stake is held until that seat's result is paid.
    virtual bool TakeStakes(const std::vector<std::int32_t>& uids, std::int32_t stake,
                            std::int32_t roomNumber) = 0;
    // False when the account has fewer crystals; nothing is taken then.
    virtual bool SpendCrystals(std::int32_t uid, std::int32_t amount) = 0;
    // Pays the prize and experience, counts the win or loss and settles the seat's stake; none
    // when the store failed.
    virtual std::optional<ResultTotals> PayResult(const SeatResult& result) = 0;
    // Gives the account's held stake of the room back (a seat that never played); the balance
    // after it, or none when the store failed.
    virtual std::optional<Balance> ReturnStake(std::int32_t uid, std::int32_t stake,
                                               std::int32_t roomNumber) = 0;
};

}  // namespace server::match
