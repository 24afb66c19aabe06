#include "server/ChannelServer.h"

namespace server {

ChannelServer::ChannelServer(const ServerSettings& settings, std::unique_ptr<AccountStore> store,
                             std::array<std::uint8_t, 32> identityKey, std::vector<SpinSlot> spinSlots,
                             match::BetTable bets, std::uint64_t roomSeed)
    : m_store(std::move(store)),
      m_core(settings, *m_store, identityKey),
      m_accounts(m_core),
      m_lobby(m_core, std::move(spinSlots)),
      m_buddies(m_core),
      m_rooms(m_core, std::move(bets), roomSeed) {}

}  // namespace server
