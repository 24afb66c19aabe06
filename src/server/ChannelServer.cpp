#include "server/ChannelServer.h"

namespace server {

ChannelServer::ChannelServer(const ServerSettings& settings, std::unique_ptr<AccountStore> store,
                             std::array<std::uint8_t, 32> identityKey, std::vector<SpinSlot> spinSlots,
                             match::BetTable bets, std::uint64_t roomSeed)
    : m_store(std::make_unique<CachedAccountStore>(std::move(store))),
      m_core(settings, *m_store, identityKey),
      m_accounts(m_core),
      m_lobby(m_core, std::move(spinSlots)),
      m_buddies(m_core),
      m_rooms(m_core, std::move(bets), roomSeed) {
    // From its sign-in on, the account is read from memory. A session replaced by a newer
    // sign-in has no account any more and lets nothing go.
    m_core.AddSignInListener([this](Session& s) { m_store->Hold(s.Uid()); });
    m_core.AddReleaseListener([this](Session& s) {
        if (s.Uid() == 0) return;
        const Session* current = m_core.SessionOf(s.Uid());
        if (!current || current == &s) m_store->LetGo(s.Uid());
    });
}

}  // namespace server
