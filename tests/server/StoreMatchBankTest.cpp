// The match bank over the account store: stakes all or none, crystals never below zero, results
// counted and paid once per call.
#include <gtest/gtest.h>

#include "StoreAccount.h"
#include "server/SqliteAccountStore.h"
#include "server/StoreMatchBank.h"

namespace {

// Every test gets its own in-memory store, so accounts do not carry over. Members are destroyed in
// reverse order: the bank goes before the store and the settings it was built from.
class Bank : public testing::Test {
protected:
    void SetUp() override {
        store = server::SqliteAccountStore::Open(":memory:");
        ASSERT_TRUE(store);
        bank = std::make_unique<server::StoreMatchBank>(*store, settings);
    }
    std::int32_t Account(const std::string& nick, std::int32_t coins, std::int32_t crystals) {
        return servertest::MakeStoreAccount(*store, nick, coins, crystals);
    }
    server::ServerSettings settings;
    std::unique_ptr<server::SqliteAccountStore> store;
    std::unique_ptr<server::StoreMatchBank> bank;
};

TEST_F(Bank, TakesStakesFromEveryoneOrFromNobody) {
    const auto rich = Account("rich", 1000, 0);
    const auto poor = Account("poor", 50, 0);
    // A stake of 100 is within the rich account's 1000 but above the poor one's 50, so the whole
    // call is refused.
    EXPECT_FALSE(bank->TakeStakes({rich, poor}, 100, 7));
    EXPECT_EQ(bank->BalanceOf(rich)->coins, 1000);  // untouched: the poor one could not pay
    EXPECT_TRUE(bank->TakeStakes({rich, poor}, 50, 7));
    EXPECT_EQ(bank->BalanceOf(rich)->coins, 950);
    EXPECT_EQ(bank->BalanceOf(poor)->coins, 0);
    // The rich account could pay this stake of 1, but the other uid belongs to nobody. This
    // refusal and that of the negative stake are both checked by the balance still being 950 at
    // the end.
    EXPECT_FALSE(bank->TakeStakes({rich, 12345}, 1, 7));
    EXPECT_FALSE(bank->TakeStakes({rich}, -5, 7));
    EXPECT_EQ(bank->BalanceOf(rich)->coins, 950);
}

TEST_F(Bank, SpendsCrystalsOnlyWhenThereAreEnough) {
    const auto uid = Account("gems", 0, 3);
    EXPECT_FALSE(bank->SpendCrystals(uid, 4));
    EXPECT_TRUE(bank->SpendCrystals(uid, 3));
    EXPECT_EQ(bank->BalanceOf(uid)->crystals, 0);
    // An unknown uid gives an empty result, not a balance of zero.
    EXPECT_FALSE(bank->BalanceOf(999));
}

TEST_F(Bank, PaysAResultAndCountsIt) {
    const auto uid = Account("winner", 100, 0);
    EXPECT_FALSE(bank->PayResult({uid, 1, 400, 150, true}));  // no stake held: no match was played
    EXPECT_EQ(bank->BalanceOf(uid)->coins, 100);
    ASSERT_TRUE(bank->TakeStakes({uid}, 0, 1));
    auto totals = bank->PayResult({uid, 1, 400, 150, true});
    ASSERT_TRUE(totals);
    EXPECT_EQ(totals->balance.coins, 500);
    EXPECT_EQ(totals->exp, 150);
    EXPECT_EQ(totals->level, 2);
    EXPECT_EQ(totals->expMin, 100);
    EXPECT_EQ(totals->winCount, 1);
    EXPECT_EQ(totals->score, 20);
    ASSERT_TRUE(bank->TakeStakes({uid}, 0, 2));
    totals = bank->PayResult({uid, 3, 0, 10, false});
    ASSERT_TRUE(totals);
    EXPECT_EQ(totals->loseCount, 1);
    EXPECT_EQ(totals->score, 22);
    EXPECT_FALSE(bank->PayResult({424242, 1, 10, 10, true}));
}

}  // namespace
