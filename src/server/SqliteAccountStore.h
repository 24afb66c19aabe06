#pragma once
// The account store in one SQLite file: WAL mode, prepared statements only, and a schema version
// (user_version) that Open migrates forward step by step.
#include <filesystem>
#include <memory>
#include <string>

#include "server/AccountStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace server {

class SqliteAccountStore final : public AccountStore {
public:
    static constexpr int SchemaVersion = 3;

    // ":memory:" gives a store that lives as long as the object. Nothing on failure (logged).
    static std::unique_ptr<SqliteAccountStore> Open(const std::string& path);
    ~SqliteAccountStore() override;
    SqliteAccountStore(const SqliteAccountStore&) = delete;
    SqliteAccountStore& operator=(const SqliteAccountStore&) = delete;

    std::optional<std::int32_t> FindIdentity(const IdentityHash& id) override;
    bool LinkIdentity(const IdentityHash& id, std::int32_t uid) override;
    CreateResult CreateAccount(const Account& fields, const std::string& nicknameKey,
                               const IdentityHash& id) override;
    std::optional<Account> LoadAccount(std::int32_t uid) override;
    using AccountStore::SaveAccount;
    bool SaveAccount(const Account& account, const MoneyNote& note) override;
    std::vector<BuddyEntry> BuddyList(std::int32_t owner, int limit) override;
    int RequestsWaitingAt(std::int32_t owner) override;
    int RequestsSentBy(std::int32_t sender) override;
    std::optional<std::uint8_t> BuddyStatus(std::int32_t owner, std::int32_t other) override;
    int BuddyCount(std::int32_t owner) override;
    bool SetBuddy(std::int32_t owner, std::int32_t other, std::uint8_t status) override;
    bool RemoveBuddy(std::int32_t owner, std::int32_t other) override;
    bool HoldStake(std::int32_t uid, std::int32_t coins, std::int32_t room) override;
    std::optional<ReturnedStakes> ReturnHeldStakes() override;
    std::optional<std::int32_t> HeldStake(std::int32_t uid) override;
    bool ReturnStake(std::int32_t uid) override;
    // How long a statement waits for a lock another process holds: 2 s from Open (start-up may
    // wait); a server sets ServingBusyTimeoutMs before it listens, as its event loop must not
    // wait, and retries failed results on its timers instead.
    static constexpr int ServingBusyTimeoutMs = 10;
    void SetBusyTimeout(int ms);
    MoneyAudit AuditMoney() override;
    bool Transaction(const std::function<bool()>& work) override;

    struct Statements;

private:
    explicit SqliteAccountStore(sqlite3* db);
    bool Migrate();
    bool Exec(const char* sql);
    struct Coins {
        std::int64_t coins = 0;
        std::int64_t crystals = 0;
    };
    std::optional<Coins> BalanceOf(std::int32_t uid);
    // One money-log row; its id, or 0 on failure. `stake` 0 and `room` 0 are stored as none.
    std::int64_t LogMoney(std::int32_t uid, std::int64_t coins, std::int64_t crystals,
                          std::string_view reason, std::int32_t room, std::int64_t stake);

    sqlite3* m_db = nullptr;
    std::unique_ptr<Statements> m_st;
    int m_transactionDepth = 0;
};

}  // namespace server
