// The money log: every change of coins or crystals is a row of the same transaction, the audit
// holds after every kind of change and catches a log that was tampered with, an older file opens
// its log with the balances it had, and the stakes of matches a stop cut off go back once.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "ServerProcess.h"
#include "StoreAccount.h"
#include "server/DorvaniServer.h"
#include "server/SqliteAccountStore.h"
#include "server/StoreMatchBank.h"

namespace {

using servertest::TempDir;

// SQL run straight on the file, as an operator's tool (or an attacker) would.
void RawSql(const std::filesystem::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* err = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err);
    EXPECT_EQ(rc, SQLITE_OK) << (err ? err : "") << " in " << sql;
    sqlite3_free(err);
    sqlite3_close(db);
}

class MoneyLog : public testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(Data());
        Reopen();
    }
    void Reopen() {
        bank.reset();
        store.reset();
        store = server::SqliteAccountStore::Open(File().string());
        ASSERT_TRUE(store);
        bank = std::make_unique<server::StoreMatchBank>(*store, settings);
    }
    void Close() {
        bank.reset();
        store.reset();
    }
    // The server's log goes beside its data folder, so both live in the test's folder.
    std::filesystem::path Data() const { return dir.path / "data"; }
    std::filesystem::path File() const { return Data() / "dorvani.sqlite"; }
    std::int32_t Account(const std::string& nick, std::int32_t coins, std::int32_t crystals) {
        return servertest::MakeStoreAccount(*store, nick, coins, crystals);
    }
    std::int32_t Coins(std::int32_t uid) { return store->LoadAccount(uid)->coins; }
    // Three accounts that went through every kind of change, one of them still in a match.
    void Busy() {
        a = Account("alpha", 1000, 20);
        b = Account("bravo", 500, 5);
        c = Account("charlie", 300, 0);
        auto acc = *store->LoadAccount(a);
        acc.coins += 700;  // a daily bonus
        ASSERT_TRUE(store->SaveAccount(acc, {.reason = "daily_bonus"}));
        acc.crystals += 2;  // a crystal video
        ASSERT_TRUE(store->SaveAccount(acc, {.reason = "video_crystals"}));
        acc.picUrl = "https://example.org/a.png";  // no money moves: no row
        ASSERT_TRUE(store->SaveAccount(acc));
        ASSERT_TRUE(bank->TakeStakes({a, b}, 100, 111));
        ASSERT_TRUE(bank->SpendCrystals(a, 5));
        ASSERT_TRUE(bank->PayResult({.uid = a, .rank = 1, .prize = 190, .exp = 100, .win = true}));
        ASSERT_TRUE(bank->PayResult({.uid = b, .rank = 2, .prize = 0, .exp = 60}));
        ASSERT_TRUE(bank->TakeStakes({b, c}, 200, 222));
        ASSERT_TRUE(bank->PayResult({.uid = b, .rank = 0, .prize = 0, .exp = 0}));  // gave up
    }

    TempDir dir;
    server::ServerSettings settings;
    std::unique_ptr<server::SqliteAccountStore> store;
    std::unique_ptr<server::StoreMatchBank> bank;
    std::int32_t a = 0, b = 0, c = 0;
};

TEST_F(MoneyLog, EveryKindOfChangeAddsUpToTheBalances) {
    Busy();
    EXPECT_EQ(Coins(a), 1000 + 700 - 100 + 190);
    EXPECT_EQ(Coins(b), 500 - 100 - 200);
    EXPECT_EQ(Coins(c), 300 - 200);
    const auto audit = store->AuditMoney();
    EXPECT_TRUE(audit.Ok()) << (audit.problems.empty() ? "" : audit.problems.front());
    EXPECT_EQ(audit.accounts, 3);
    // 3 sign-ups, bonus, video, 4 stakes, crystals, 3 results; the picture changed no money.
    EXPECT_EQ(audit.rows, 13);
    EXPECT_EQ(audit.coins, Coins(a) + Coins(b) + Coins(c));
    EXPECT_EQ(audit.crystals, 20 + 2 - 5 + 5);
    EXPECT_EQ(audit.stakesSettled, 3);
    EXPECT_EQ(audit.stakesHeld, 1);  // charlie's match has not ended
    EXPECT_EQ(audit.stakesReturned, 0);
}

TEST_F(MoneyLog, ASecondStakeWhileOneIsHeldTakesNothingFromAnyone) {
    a = Account("alpha", 1000, 0);
    b = Account("bravo", 1000, 0);
    ASSERT_TRUE(bank->TakeStakes({a}, 100, 1));
    EXPECT_FALSE(bank->TakeStakes({b, a}, 100, 2));
    EXPECT_EQ(Coins(a), 900);
    EXPECT_EQ(Coins(b), 1000);
    ASSERT_TRUE(bank->PayResult({.uid = a, .rank = 1, .prize = 0, .exp = 0, .win = true}));
    EXPECT_TRUE(bank->TakeStakes({b, a}, 100, 2));
    EXPECT_TRUE(store->AuditMoney().Ok());
}

TEST_F(MoneyLog, HeldStakesGoBackOnceAndTheirMatchesResultsNoLongerSettleThem) {
    Busy();
    const auto returned = store->ReturnHeldStakes();
    ASSERT_TRUE(returned);
    EXPECT_EQ(returned->count, 1);
    EXPECT_EQ(returned->coins, 200);
    EXPECT_EQ(Coins(c), 300);
    const auto again = store->ReturnHeldStakes();
    ASSERT_TRUE(again);
    EXPECT_EQ(again->count, 0);
    EXPECT_EQ(Coins(c), 300);
    // A result after the return finds no stake: it pays nothing (money from no match).
    EXPECT_FALSE(bank->PayResult({.uid = c, .rank = 1, .prize = 50, .exp = 0, .win = true}));
    EXPECT_EQ(Coins(c), 300);
    const auto audit = store->AuditMoney();
    EXPECT_TRUE(audit.Ok()) << (audit.problems.empty() ? "" : audit.problems.front());
    EXPECT_EQ(audit.stakesReturned, 1);
    EXPECT_EQ(audit.stakesHeld, 0);
}

struct TamperCase {
    const char* what;
    const char* sql;
};

class Tampered : public MoneyLog, public testing::WithParamInterface<TamperCase> {};

TEST_P(Tampered, FailsTheAuditAndTheCommand) {
    Busy();
    Close();
    RawSql(File(), GetParam().sql);
    std::string output;
    EXPECT_EQ(servertest::AuditCommand(Data(), output), 1) << output;
    EXPECT_NE(output.find("audit: FAIL"), std::string::npos) << output;
    Reopen();
    EXPECT_FALSE(store->AuditMoney().Ok());
}

INSTANTIATE_TEST_SUITE_P(
    MoneyLog, Tampered,
    testing::Values(
        TamperCase{"a row's amount", "UPDATE money_log SET coins = coins + 1 WHERE reason = 'daily_bonus'"},
        TamperCase{"a balance", "UPDATE accounts SET crystals = crystals + 10 WHERE nickname = 'bravo'"},
        TamperCase{"a lost row", "DELETE FROM money_log WHERE reason = 'video_crystals'"},
        TamperCase{"a lost held stake", "DELETE FROM stakes_held"},
        TamperCase{"a stake settled twice",
                   "INSERT INTO money_log (uid, coins, crystals, reason, at, stake)"
                   " SELECT uid, 0, 0, 'result', 0, stake FROM money_log WHERE reason = 'result' LIMIT 1"},
        TamperCase{"a settled stake still held",
                   "INSERT INTO stakes_held (stake, uid, room, coins) SELECT s.id, s.uid, 0, -s.coins"
                   " FROM money_log s WHERE s.reason = 'stake' AND s.id IN (SELECT stake FROM money_log"
                   " WHERE reason = 'result') LIMIT 1"},
        TamperCase{"a result without a stake",
                   "INSERT INTO money_log (uid, coins, crystals, reason, at) SELECT uid, 90, 0, 'result', 0"
                   " FROM accounts WHERE nickname = 'charlie'; UPDATE accounts SET coins = coins + 90"
                   " WHERE nickname = 'charlie'"},
        TamperCase{"a row of nobody",
                   "PRAGMA foreign_keys = OFF; INSERT INTO money_log (uid, coins, crystals,"
                   " reason, at) VALUES (999, 0, 0, 'change', 0)"}),
    [](const testing::TestParamInfo<TamperCase>& info) {
        std::string name;
        for (const char* p = info.param.what; *p; ++p)
            if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
        return name;
    });

TEST_F(MoneyLog, TheCommandPassesAWholeLogAndRefusesAMissingStore) {
    Busy();
    Close();
    std::string output;
    EXPECT_EQ(servertest::AuditCommand(Data(), output), 0) << output;
    EXPECT_NE(output.find("3 accounts, 13 log rows"), std::string::npos) << output;
    EXPECT_NE(output.find("stakes held 1, settled by results 3, returned at start 0"), std::string::npos)
        << output;
    EXPECT_NE(output.find("audit: PASS"), std::string::npos) << output;
    output.clear();
    EXPECT_EQ(servertest::AuditCommand(dir.path / "nothing-here", output), 2) << output;
    EXPECT_FALSE(std::filesystem::exists(dir.path / "nothing-here"));
}

TEST_F(MoneyLog, AnOlderFileOpensItsLogWithTheBalancesItHad) {
    a = Account("alpha", 1234, 7);
    b = Account("bravo", 0, 0);
    Close();
    // The file as the previous schema left it: no log, balances changed without one.
    RawSql(
        File(),
        "DROP TABLE stakes_held; DROP TABLE money_log; DROP INDEX buddies_other;"
        " ALTER TABLE accounts DROP COLUMN com_started_at; ALTER TABLE accounts DROP COLUMN com_paid_today;"
        " PRAGMA user_version = 1;"
        " UPDATE accounts SET coins = 4321 WHERE nickname = 'alpha'");
    Reopen();
    const auto audit = store->AuditMoney();
    EXPECT_TRUE(audit.Ok()) << (audit.problems.empty() ? "" : audit.problems.front());
    EXPECT_EQ(audit.rows, 2);  // one opening row each
    EXPECT_EQ(audit.coins, 4321);
    EXPECT_EQ(audit.crystals, 7);
    auto acc = *store->LoadAccount(a);
    acc.coins += 10;
    ASSERT_TRUE(store->SaveAccount(acc, {.reason = "spin"}));
    EXPECT_TRUE(store->AuditMoney().Ok());
}

// The real server on a file with stakes held by matches a kill cut off.
TEST_F(MoneyLog, TheServerReturnsHeldStakesBeforeItListensAndOnlyOnce) {
    a = Account("alpha", 1000, 0);
    b = Account("bravo", 1000, 0);
    c = Account("charlie", 1000, 0);
    ASSERT_TRUE(bank->TakeStakes({a, b}, 100, 111));
    ASSERT_TRUE(bank->PayResult({.uid = a, .rank = 1, .prize = 190, .exp = 0, .win = true}));
    ASSERT_TRUE(bank->TakeStakes({c}, 300, 222));
    Close();
    // The folder's key, as the server that made the store would have left it.
    std::array<std::uint8_t, 32> key{};
    std::string error;
    ASSERT_TRUE(server::DorvaniServer::LoadOrCreateKey(Data() / "identity.key", key, error)) << error;
    {
        servertest::ServerProcess srv(Data(), {"Log.LogLevel=info"});
        ASSERT_TRUE(srv.Running()) << srv.Log();
        EXPECT_NE(srv.Log().find("returned 2 held stakes (400 coins)"), std::string::npos) << srv.Log();
        EXPECT_EQ(srv.Stop(), 0);
    }
    {
        servertest::ServerProcess srv(Data(), {"Log.LogLevel=info"});
        ASSERT_TRUE(srv.Running()) << srv.Log();
        EXPECT_NE(srv.Log().find("returned 0 held stakes (0 coins)"), std::string::npos) << srv.Log();
        EXPECT_EQ(srv.Stop(), 0);
    }
    Reopen();
    EXPECT_EQ(Coins(a), 1090);
    EXPECT_EQ(Coins(b), 1000);
    EXPECT_EQ(Coins(c), 1000);
    const auto audit = store->AuditMoney();
    EXPECT_TRUE(audit.Ok()) << (audit.problems.empty() ? "" : audit.problems.front());
    EXPECT_EQ(audit.stakesReturned, 2);
    EXPECT_EQ(audit.stakesSettled, 1);
}

}  // namespace
