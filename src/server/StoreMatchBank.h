#pragma once
// The rooms' and matches' bank over the account store: stakes, crystals and results, each call
// one store transaction with its money-log rows. A stake stays held until the seat's result.
#include "server/AccountStore.h"
#include "server/ServerSettings.h"
#include "server/match/IMatchBank.h"

namespace server {

class StoreMatchBank final : public match::IMatchBank {
public:
    StoreMatchBank(AccountStore& store, const ServerSettings& settings)
        : m_store(store), m_settings(settings) {}

    std::optional<match::Balance> BalanceOf(std::int32_t uid) override;
    bool TakeStakes(const std::vector<std::int32_t>& uids, std::int32_t stake,
                    std::int32_t roomNumber) override;
    bool SpendCrystals(std::int32_t uid, std::int32_t amount) override;
    std::optional<match::ResultTotals> PayResult(const match::SeatResult& result) override;
    std::optional<match::Balance> ReturnStake(std::int32_t uid, std::int32_t stake,
                                              std::int32_t roomNumber) override;

private:
    AccountStore& m_store;
    const ServerSettings& m_settings;
};

}  // namespace server
