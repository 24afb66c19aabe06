#pragma once
// The rooms' and matches' bank over the account store: stakes, crystals and results, each call
// one store transaction with its money-log rows. A stake stays held until the seat's result.
// A result pays only a seat whose stake is held. A result the store could not write (another
// process holds the database) is retried on the event loop's timers, never waited for; after
// the last try the seat's match is settled as cut: its stake goes back.
#include <functional>
#include <memory>
#include <vector>

#include "base/Log.h"
#include "server/AccountStore.h"
#include "server/ServerSettings.h"
#include "server/match/IMatchBank.h"

namespace server {

class StoreMatchBank final : public match::IMatchBank {
public:
    // Waits between the tries of a result that could not be stored, in milliseconds.
    static constexpr std::int64_t RetryDelaysMs[] = {200, 400, 800, 1600, 3200};
    // How often a stake that could not be returned either is tried again.
    static constexpr std::int64_t ReturnRetryMs = 2000;

    StoreMatchBank(AccountStore& store, const ServerSettings& settings);

    std::optional<match::Balance> BalanceOf(std::int32_t uid) override;
    bool TakeStakes(const std::vector<std::int32_t>& uids, std::int32_t stake,
                    std::int32_t roomNumber) override;
    bool SpendCrystals(std::int32_t uid, std::int32_t amount) override;
    // None when the seat holds no stake or the store failed; a failure is tried again by Retry.
    std::optional<match::ResultTotals> PayResult(const match::SeatResult& result) override;
    std::optional<match::Balance> ReturnStake(std::int32_t uid, std::int32_t stake,
                                              std::int32_t roomNumber) override;

    // The clock of the retries (steady milliseconds), and who hears of a result paid or a stake
    // returned late (the account's new balance).
    void SetClock(std::function<std::int64_t()> clock) { m_clock = std::move(clock); }
    void SetLateListener(std::function<void(std::int32_t uid, match::Balance)> listener) {
        m_late = std::move(listener);
    }
    // Tries again what is due at `nowMs`; the next time something is due, if anything waits.
    void Retry(std::int64_t nowMs);
    std::optional<std::int64_t> NextRetryMs() const;
    std::size_t WaitingResults() const { return m_waiting.size(); }

private:
    struct Unstored {
        match::SeatResult result;
        int tries = 1;
        std::int64_t dueMs = 0;
        bool returning = false;  // the result was given up; the stake goes back
    };
    std::optional<match::ResultTotals> Pay(const match::SeatResult& r);
    void Late(std::int32_t uid);

    AccountStore& m_store;
    const ServerSettings& m_settings;
    std::function<std::int64_t()> m_clock;
    std::function<void(std::int32_t, match::Balance)> m_late;
    std::vector<Unstored> m_waiting;
    std::shared_ptr<spdlog::logger> m_log;
};

}  // namespace server
