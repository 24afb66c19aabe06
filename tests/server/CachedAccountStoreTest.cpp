// The accounts of signed-in sessions in memory: what is read must always be what the store holds.
#include "server/CachedAccountStore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "StoreAccount.h"
#include "server/SqliteAccountStore.h"

namespace {

using server::Account;
using server::CachedAccountStore;

// The SQLite store with its account reads counted.
class CountingStore final : public server::AccountStore {
public:
    explicit CountingStore(std::unique_ptr<server::AccountStore> store) : m_store(std::move(store)) {}
    int loads = 0;
    std::optional<std::int32_t> FindIdentity(const server::IdentityHash& id) override {
        return m_store->FindIdentity(id);
    }
    bool LinkIdentity(const server::IdentityHash& id, std::int32_t uid) override {
        return m_store->LinkIdentity(id, uid);
    }
    server::CreateResult CreateAccount(const Account& a, const std::string& key,
                                       const server::IdentityHash& id) override {
        return m_store->CreateAccount(a, key, id);
    }
    std::optional<Account> LoadAccount(std::int32_t uid) override {
        ++loads;
        return m_store->LoadAccount(uid);
    }
    bool SaveAccount(const Account& a, const server::MoneyNote& note) override {
        return m_store->SaveAccount(a, note);
    }
    using AccountStore::SaveAccount;
    std::vector<server::BuddyEntry> BuddyList(std::int32_t o, int limit) override {
        return m_store->BuddyList(o, limit);
    }
    int RequestsWaitingAt(std::int32_t o) override { return m_store->RequestsWaitingAt(o); }
    int RequestsSentBy(std::int32_t s) override { return m_store->RequestsSentBy(s); }
    std::optional<std::uint8_t> BuddyStatus(std::int32_t o, std::int32_t x) override {
        return m_store->BuddyStatus(o, x);
    }
    int BuddyCount(std::int32_t o) override { return m_store->BuddyCount(o); }
    bool SetBuddy(std::int32_t o, std::int32_t x, std::uint8_t s) override {
        return m_store->SetBuddy(o, x, s);
    }
    bool RemoveBuddy(std::int32_t o, std::int32_t x) override { return m_store->RemoveBuddy(o, x); }
    bool HoldStake(std::int32_t uid, std::int32_t coins, std::int32_t room) override {
        return m_store->HoldStake(uid, coins, room);
    }
    std::optional<server::ReturnedStakes> ReturnHeldStakes() override { return m_store->ReturnHeldStakes(); }
    std::optional<std::int32_t> HeldStake(std::int32_t uid) override { return m_store->HeldStake(uid); }
    bool ReturnStake(std::int32_t uid) override { return m_store->ReturnStake(uid); }
    server::MoneyAudit AuditMoney() override { return m_store->AuditMoney(); }
    bool Transaction(const std::function<bool()>& work) override { return m_store->Transaction(work); }

private:
    std::unique_ptr<server::AccountStore> m_store;
};

class CachedStore : public testing::Test {
protected:
    void SetUp() override {
        m_file = std::filesystem::temp_directory_path() /
                 ("dorvani-cache-" + std::to_string(::getpid()) + "-" +
                  testing::UnitTest::GetInstance()->current_test_info()->name() + ".db");
        std::filesystem::remove(m_file);
        auto counting = std::make_unique<CountingStore>(server::SqliteAccountStore::Open(m_file.string()));
        counted = counting.get();
        store = std::make_unique<CachedAccountStore>(std::move(counting));
        uid = servertest::MakeStoreAccount(*store, "Ann", 1000, 10);
        ASSERT_GT(uid, 0);
    }
    void TearDown() override {
        store.reset();
        for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(m_file.string() + suffix);
    }
    std::int32_t Coins() { return store->LoadAccount(uid)->coins; }
    // What the store itself holds, past the memory.
    std::int32_t StoredCoins() {
        store->LetGo(uid);
        const std::int32_t coins = store->LoadAccount(uid)->coins;
        store->Hold(uid);
        return coins;
    }

    std::filesystem::path m_file;
    CountingStore* counted = nullptr;
    std::unique_ptr<CachedAccountStore> store;
    std::int32_t uid = 0;
};

TEST_F(CachedStore, AHeldAccountIsReadFromDiskOnceAndOthersEveryTime) {
    store->LoadAccount(uid);
    store->LoadAccount(uid);
    EXPECT_EQ(counted->loads, 2);
    store->Hold(uid);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Coins(), 1000);
    EXPECT_EQ(counted->loads, 3);
    store->LetGo(uid);
    Coins();
    EXPECT_EQ(counted->loads, 4);
}

TEST_F(CachedStore, ReadsShowEveryWriteAndNothingARollbackTookBack) {
    store->Hold(uid);
    Coins();
    struct Case {
        const char* what;
        std::function<bool()> write;
        std::int32_t coinsAfter;
    };
    const auto save = [&](std::int32_t coins) {
        Account a = *store->LoadAccount(uid);
        a.coins = coins;
        return store->SaveAccount(a);
    };
    const Case cases[] = {
        {"a plain write", [&] { return save(900); }, 900},
        {"a committed transaction", [&] { return store->Transaction([&] { return save(800); }); }, 800},
        {"a rolled-back transaction", [&] { return !store->Transaction([&] { return save(1) && false; }); },
         800},
        {"an outer rollback after an inner commit",
         [&] {
             return !store->Transaction([&] { return store->Transaction([&] { return save(3); }) && false; });
         },
         800},
        {"a held stake", [&] { return store->HoldStake(uid, 100, 123456); }, 700},
        {"its stake returned", [&] { return store->ReturnStake(uid); }, 800},
        {"another stake held", [&] { return store->HoldStake(uid, 50, 123457); }, 750},
        {"stakes returned", [&] { return store->ReturnHeldStakes().has_value(); }, 800},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.write());
        EXPECT_EQ(Coins(), c.coinsAfter);
        EXPECT_EQ(StoredCoins(), c.coinsAfter);
    }
}

}  // namespace
