#pragma once
// The channel server without its sockets: the store, the core and the services on it. Tests and
// the fuzz target drive it through sessions of their own; ChannelListener puts it on TCP.
#include <memory>

#include "server/AccountService.h"
#include "server/BuddyService.h"
#include "server/CachedAccountStore.h"
#include "server/LobbyService.h"
#include "server/RoomModule.h"
#include "server/ServerCore.h"

namespace server {

class ChannelServer {
public:
    ChannelServer(const ServerSettings& settings, std::unique_ptr<AccountStore> store,
                  std::array<std::uint8_t, 32> identityKey, std::vector<SpinSlot> spinSlots,
                  match::BetTable bets = {}, std::uint64_t roomSeed = 1);

    ServerCore& Core() { return m_core; }
    AccountStore& Store() { return *m_store; }
    RoomModule& Rooms() { return m_rooms; }

private:
    std::unique_ptr<CachedAccountStore> m_store;  // the given store, signed-in accounts in memory
    ServerCore m_core;
    AccountService m_accounts;
    LobbyService m_lobby;
    BuddyService m_buddies;
    RoomModule m_rooms;
};

}  // namespace server
