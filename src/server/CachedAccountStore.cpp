#include "server/CachedAccountStore.h"

namespace server {

void CachedAccountStore::Hold(std::int32_t uid) {
    if (uid != 0) m_holds.try_emplace(uid);
}

void CachedAccountStore::Forget(std::int32_t uid) {
    if (const auto it = m_holds.find(uid); it != m_holds.end()) it->second.account.reset();
}

std::optional<Account> CachedAccountStore::LoadAccount(std::int32_t uid) {
    const auto it = m_holds.find(uid);
    if (it != m_holds.end() && it->second.account) return it->second.account;
    auto account = m_store->LoadAccount(uid);
    // Inside a transaction the store may show what a rollback takes back: nothing is kept then.
    if (it != m_holds.end() && account && m_open.empty()) it->second.account = account;
    return account;
}

bool CachedAccountStore::SaveAccount(const Account& account, const MoneyNote& note) {
    Forget(account.uid);
    const bool saved = m_store->SaveAccount(account, note);
    // The stored account keeps its uid and nickname: the one in memory is made from what was
    // read, with the written fields.
    std::optional<Account> written;
    if (saved && m_holds.contains(account.uid)) written = m_store->LoadAccount(account.uid);
    if (!m_open.empty()) {
        m_written.emplace_back(account.uid, written);
        Forget(account.uid);
    } else if (const auto it = m_holds.find(account.uid); it != m_holds.end()) {
        it->second.account = written;
    }
    return saved;
}

bool CachedAccountStore::HoldStake(std::int32_t uid, std::int32_t coins, std::int32_t room) {
    Forget(uid);
    const bool held = m_store->HoldStake(uid, coins, room);
    if (!m_open.empty()) m_written.emplace_back(uid, std::nullopt);
    return held;
}

bool CachedAccountStore::ReturnStake(std::int32_t uid) {
    Forget(uid);
    const bool returned = m_store->ReturnStake(uid);
    if (!m_open.empty()) m_written.emplace_back(uid, std::nullopt);
    return returned;
}

std::optional<ReturnedStakes> CachedAccountStore::ReturnHeldStakes() {
    for (auto& [uid, held] : m_holds) held.account.reset();
    auto returned = m_store->ReturnHeldStakes();
    for (auto& [uid, held] : m_holds) held.account.reset();
    return returned;
}

bool CachedAccountStore::Transaction(const std::function<bool()>& work) {
    m_open.push_back(m_written.size());
    bool committed = false;
    try {
        committed = m_store->Transaction(work);
    } catch (...) {
        for (std::size_t i = m_open.back(); i < m_written.size(); ++i) m_written[i].second.reset();
        m_open.pop_back();
        if (m_open.empty()) {
            for (const auto& [uid, account] : m_written) Forget(uid);
            m_written.clear();
        }
        throw;
    }
    const std::size_t from = m_open.back();
    m_open.pop_back();
    // Rolled back: what this transaction wrote is not in the store.
    if (!committed)
        for (std::size_t i = from; i < m_written.size(); ++i) m_written[i].second.reset();
    if (!m_open.empty()) return committed;
    const auto written = std::exchange(m_written, {});
    // The last write of each account is what the store holds now.
    for (const auto& [uid, account] : written)
        if (const auto it = m_holds.find(uid); it != m_holds.end()) it->second.account = account;
    return committed;
}

}  // namespace server
