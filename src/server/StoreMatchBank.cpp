#include "server/StoreMatchBank.h"

#include <algorithm>

#include "server/Economy.h"

namespace server {
namespace {

std::int32_t AddCapped(std::int32_t a, std::int64_t b) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(a + b, 0, INT32_MAX));
}

}  // namespace

std::optional<match::Balance> StoreMatchBank::BalanceOf(std::int32_t uid) {
    const auto a = m_store.LoadAccount(uid);
    if (!a) return std::nullopt;
    return match::Balance{a->coins, a->crystals};
}

bool StoreMatchBank::TakeStakes(const std::vector<std::int32_t>& uids, std::int32_t stake,
                                std::int32_t roomNumber) {
    if (stake < 0) return false;
    return m_store.Transaction([&] {
        for (const auto uid : uids)
            if (!m_store.HoldStake(uid, stake, roomNumber)) return false;
        return true;
    });
}

bool StoreMatchBank::SpendCrystals(std::int32_t uid, std::int32_t amount) {
    if (amount < 0) return false;
    return m_store.Transaction([&] {
        auto a = m_store.LoadAccount(uid);
        if (!a || a->crystals < amount) return false;
        a->crystals -= amount;
        return m_store.SaveAccount(*a, {.reason = "chance"});
    });
}

std::optional<match::ResultTotals> StoreMatchBank::PayResult(const match::SeatResult& r) {
    std::optional<match::ResultTotals> totals;
    m_store.Transaction([&] {
        auto a = m_store.LoadAccount(r.uid);
        if (!a) return false;
        a->coins = AddCapped(a->coins, std::max(0, r.prize));
        a->exp = AddCapped(a->exp, std::max(0, r.exp));
        (r.win ? a->winCount : a->loseCount) += 1;
        a->score = AddCapped(a->score, r.win ? m_settings.MatchWinScore : m_settings.MatchLoseScore);
        if (!m_store.SaveAccount(*a, {.reason = "result", .settlesStake = true})) return false;
        const auto level = LevelOf(m_settings, a->exp);
        totals = match::ResultTotals{level.level, a->exp,       level.expMin, level.expMax,
                                     a->winCount, a->loseCount, a->score,     {a->coins, a->crystals}};
        return true;
    });
    return totals;
}

std::optional<match::Balance> StoreMatchBank::ReturnStake(std::int32_t uid, std::int32_t stake,
                                                          std::int32_t roomNumber) {
    std::optional<match::Balance> balance;
    m_store.Transaction([&] {
        auto a = m_store.LoadAccount(uid);
        if (!a) return false;
        a->coins = AddCapped(a->coins, std::max(0, stake));
        // Logged as a return, so the audit sees the stake end in no result.
        if (!m_store.SaveAccount(*a, {.reason = "stake_return", .room = roomNumber, .settlesStake = true}))
            return false;
        balance = match::Balance{a->coins, a->crystals};
        return true;
    });
    return balance;
}

}  // namespace server
