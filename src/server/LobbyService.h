#pragma once
// The lobby's economy: entry counters, the daily bonus, videos for coins and crystals, the spin
// wheel and games against the computer. Each paying request is one store transaction.
#include <string_view>
#include <vector>

#include "server/ServerCore.h"

namespace server {

class LobbyService {
public:
    // `spinSlots` from Table_SpinBoard; without slots every spin is refused.
    LobbyService(ServerCore& core, std::vector<SpinSlot> spinSlots);

private:
    void OnEnter(Session& s, const CS_LOBBY_ENTER_REQ& req);
    void OnDailyBonus(Session& s, const CS_DAILY_BONUS_REQ& req);
    void OnAdsReward(Session& s, const CS_ADS_REWARD_REQ& req);
    void OnSpin(Session& s, const CS_SPIN_REQ& req);
    void OnComStart(Session& s, const CS_PLAY_COM_START& req);
    void OnComEnd(Session& s, const CS_PLAY_COM_END& req);
    // The account with today's counters, or nothing (answered with a store failure).
    std::optional<Account> Load(Session& s);
    bool Save(const Account& a, std::string_view reason);

    ServerCore& m_core;
    std::vector<SpinSlot> m_spinSlots;
    std::shared_ptr<spdlog::logger> m_log;
};

}  // namespace server
