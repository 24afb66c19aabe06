#pragma once
// The store with the accounts of signed-in sessions kept in memory: a lobby entry or a room
// request of a signed-in account reads nothing from disk. Every write goes to the store first
// (written through); a written account is kept as written once the write is committed, and
// dropped from memory when its transaction rolls back or the write failed, so memory never shows
// what the store does not hold. Accounts of sessions not signed in are read through. The store
// must not be changed behind this object's back while the server runs.
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "server/AccountStore.h"

namespace server {

class CachedAccountStore final : public AccountStore {
public:
    explicit CachedAccountStore(std::unique_ptr<AccountStore> store) : m_store(std::move(store)) {}

    // A signed-in account is held in memory until its session lets go.
    void Hold(std::int32_t uid);
    void LetGo(std::int32_t uid) { m_holds.erase(uid); }
    std::size_t HeldCount() const { return m_holds.size(); }

    std::optional<std::int32_t> FindIdentity(const IdentityHash& id) override {
        return m_store->FindIdentity(id);
    }
    bool LinkIdentity(const IdentityHash& id, std::int32_t uid) override {
        return m_store->LinkIdentity(id, uid);
    }
    CreateResult CreateAccount(const Account& fields, const std::string& nicknameKey,
                               const IdentityHash& id) override {
        return m_store->CreateAccount(fields, nicknameKey, id);
    }
    std::optional<Account> LoadAccount(std::int32_t uid) override;
    bool SaveAccount(const Account& account, const MoneyNote& note) override;
    using AccountStore::SaveAccount;

    std::vector<BuddyEntry> BuddyList(std::int32_t owner, int limit) override {
        return m_store->BuddyList(owner, limit);
    }
    int RequestsWaitingAt(std::int32_t owner) override { return m_store->RequestsWaitingAt(owner); }
    int RequestsSentBy(std::int32_t sender) override { return m_store->RequestsSentBy(sender); }
    std::optional<std::uint8_t> BuddyStatus(std::int32_t owner, std::int32_t other) override {
        return m_store->BuddyStatus(owner, other);
    }
    int BuddyCount(std::int32_t owner) override { return m_store->BuddyCount(owner); }
    bool SetBuddy(std::int32_t owner, std::int32_t other, std::uint8_t status) override {
        return m_store->SetBuddy(owner, other, status);
    }
    bool RemoveBuddy(std::int32_t owner, std::int32_t other) override {
        return m_store->RemoveBuddy(owner, other);
    }

    bool HoldStake(std::int32_t uid, std::int32_t coins, std::int32_t room) override;
    std::optional<ReturnedStakes> ReturnHeldStakes() override;
    std::optional<std::int32_t> HeldStake(std::int32_t uid) override { return m_store->HeldStake(uid); }
    bool ReturnStake(std::int32_t uid) override;
    MoneyAudit AuditMoney() override { return m_store->AuditMoney(); }
    bool Transaction(const std::function<bool()>& work) override;

private:
    struct Held {
        std::optional<Account> account;  // none until read, or after a write it cannot vouch for
    };
    void Forget(std::int32_t uid);

    std::unique_ptr<AccountStore> m_store;
    std::unordered_map<std::int32_t, Held> m_holds;
    // Accounts written in the open transactions, as the store holds them after each write (none:
    // dropped whatever the outcome), and where each open transaction's writes begin.
    std::vector<std::pair<std::int32_t, std::optional<Account>>> m_written;
    std::vector<std::size_t> m_open;
};

}  // namespace server
