#include "server/StoreMatchBank.h"

#include <algorithm>
#include <chrono>

#include "server/Economy.h"

namespace server {
namespace {

inline constexpr base::LogChannel BANK{"BANK"};

// The sum is made in 64 bits, so it can't overflow before the clamp: 2147483000 + 1000 gives
// 2147483647, and 5 + -10 gives 0.
std::int32_t AddCapped(std::int32_t a, std::int64_t b) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(a + b, 0, INT32_MAX));
}

std::int64_t SteadyMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

StoreMatchBank::StoreMatchBank(AccountStore& store, const ServerSettings& settings)
    : m_store(store), m_settings(settings), m_clock(SteadyMs), m_log(base::Logger(BANK)) {}

std::optional<match::Balance> StoreMatchBank::BalanceOf(std::int32_t uid) {
    const auto a = m_store.LoadAccount(uid);
    if (!a) return std::nullopt;
    return match::Balance{a->coins, a->crystals};
}

bool StoreMatchBank::TakeStakes(const std::vector<std::int32_t>& uids, std::int32_t stake,
                                std::int32_t roomNumber) {
    if (stake < 0) return false;
    return m_store.Transaction([&] {
        // The first uid whose hold fails ends the loop and fails the whole call.
        for (const auto uid : uids)
            if (!m_store.HoldStake(uid, stake, roomNumber)) return false;
        return true;
    });
}

bool StoreMatchBank::SpendCrystals(std::int32_t uid, std::int32_t amount) {
    // A negative amount would pass the balance check below and add crystals.
    if (amount < 0) return false;
    return m_store.Transaction([&] {
        auto a = m_store.LoadAccount(uid);
        if (!a || a->crystals < amount) return false;
        a->crystals -= amount;
        return m_store.SaveAccount(*a, {.reason = "chance"});
    });
}

std::optional<match::ResultTotals> StoreMatchBank::PayResult(const match::SeatResult& r) {
    const auto held = m_store.HeldStake(r.uid);
    if (!held) {
        // No stake, no payment: a result of a match this server did not take stakes for (a
        // second server on the same data returned them) would be money from nothing.
        m_log->error("result of account {} (place {}, prize {}) not paid: it holds no stake", r.uid, r.rank,
                     r.prize);
        if (m_store.LoadAccount(r.uid)) return std::nullopt;
        // The store could not even be read: the stake may well be there; try again.
    }
    if (auto totals = Pay(r)) return totals;
    m_log->warn("result of account {} (place {}, prize {}) could not be stored; trying again", r.uid, r.rank,
                r.prize);
    m_waiting.push_back({r, 1, m_clock() + RetryDelaysMs[0], false});
    return std::nullopt;
}

std::optional<match::ResultTotals> StoreMatchBank::Pay(const match::SeatResult& r) {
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

void StoreMatchBank::Late(std::int32_t uid) {
    if (!m_late) return;
    if (const auto a = m_store.LoadAccount(uid)) m_late(uid, {a->coins, a->crystals});
}

void StoreMatchBank::Retry(std::int64_t nowMs) {
    constexpr int Tries = static_cast<int>(std::size(RetryDelaysMs));
    for (std::size_t i = 0; i < m_waiting.size();) {
        Unstored& w = m_waiting[i];
        if (w.dueMs > nowMs) {
            ++i;
            continue;
        }
        const auto uid = w.result.uid;
        bool done = false;
        if (!w.returning) {
            if (Pay(w.result)) {
                m_log->info("result of account {} (place {}, prize {}) stored at try {}", uid, w.result.rank,
                            w.result.prize, w.tries + 1);
                done = true;
            } else if (!m_store.HeldStake(uid) && m_store.LoadAccount(uid)) {
                m_log->error("result of account {} not paid: it holds no stake any more", uid);
                done = true;
            } else if (++w.tries >= Tries + 1) {
                // The match is settled as cut for this seat: its stake goes back, as at a restart.
                w.returning = true;
                m_log->error(
                    "result of account {} (place {}, prize {}) could not be stored after {} tries; "
                    "its match is settled as cut and its stake goes back",
                    uid, w.result.rank, w.result.prize, w.tries);
            } else {
                w.dueMs = nowMs + RetryDelaysMs[w.tries - 1];
            }
        }
        if (w.returning && !done) {
            const auto stake = m_store.HeldStake(uid);
            if (stake && m_store.ReturnStake(uid)) {
                m_log->warn("stake of {} coins returned to account {} (its match's result was lost)", *stake,
                            uid);
                done = true;
            } else if (!stake && m_store.LoadAccount(uid)) {
                done = true;  // nothing held any more (returned at a restart)
            } else {
                m_log->error("stake of account {} could not be returned yet; trying again", uid);
                w.dueMs = nowMs + ReturnRetryMs;
            }
        }
        if (done) {
            Late(uid);
            m_waiting.erase(m_waiting.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
}

std::optional<std::int64_t> StoreMatchBank::NextRetryMs() const {
    std::optional<std::int64_t> next;
    for (const Unstored& w : m_waiting)
        if (!next || w.dueMs < *next) next = w.dueMs;
    return next;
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
    if (!balance && m_store.HeldStake(uid)) {
        // The store is locked: the stake goes back on a later try, never stays held.
        m_log->warn("stake of account {} in room {} could not be returned; trying again", uid, roomNumber);
        m_waiting.push_back({{.uid = uid}, 1, m_clock() + ReturnRetryMs, true});
    }
    return balance;
}

}  // namespace server
