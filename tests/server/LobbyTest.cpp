// The lobby's economy against a real server: entry counters, daily bonus, videos, the spin
// wheel, games against the computer, and the roll of the day.
#include <fstream>
#include <map>

#include "ServerFixture.h"

namespace servertest {
namespace {

class Lobby : public ServerFixture {
protected:
    // Days fixed to UTC so that a clock offset of whole days moves the day exactly.
    // Games against the computer end as soon as they start here, faster than any person plays.
    void BootAt(std::int64_t offsetSec, std::vector<std::string> more = {}) {
        more.insert(more.begin(), "Economy.ComMinGameSec=0");
        more.push_back("Server.DayZone=UTC");
        more.push_back("Server.ClockOffsetSec=" + std::to_string(offsetSec));
        Boot(std::move(more));
    }
    SC_LOBBY_ENTER_RES Enter(TestClient& c) {
        c.Send(CS_LOBBY_ENTER_REQ{});
        auto res = c.Expect<SC_LOBBY_ENTER_RES>();
        EXPECT_TRUE(res);
        return res.value_or(SC_LOBBY_ENTER_RES{});
    }
    // The answer and the coins after it (when money info followed).
    template <class Res, class Req>
    std::pair<Res, std::optional<SC_USER_MONEY_INFO>> Ask(TestClient& c, const Req& req) {
        c.Send(req);
        auto res = c.Expect<Res>();
        EXPECT_TRUE(res) << "unexpected " << c.lastUnexpected;
        std::optional<SC_USER_MONEY_INFO> money;
        if (!c.Quiet(150)) money = c.Expect<SC_USER_MONEY_INFO>();
        return {res.value_or(Res{}), money};
    }
    SC_DAILY_BONUS_RES Daily(TestClient& c, std::uint8_t action,
                             std::optional<SC_USER_MONEY_INFO>* money = nullptr) {
        CS_DAILY_BONUS_REQ req;
        req.byIsAction = action;
        auto [res, m] = Ask<SC_DAILY_BONUS_RES>(c, req);
        if (money) *money = m;
        return res;
    }
};

TEST_F(Lobby, EntryReportsTheDaysOffersAndCounters) {
    BootAt(0);
    auto c = NewUser("l1", "Lobbyist");
    const auto res = Enter(*c);
    EXPECT_EQ(res.byDayCount, 1);
    EXPECT_EQ(res.iDailyBonusCoin, 500);
    EXPECT_EQ(res.iNextDailyBonusCoin, 700);
    EXPECT_EQ(res.byAdsFreeCount, 5);
    EXPECT_EQ(res.iAdsNextWaitSec, 0);
    EXPECT_EQ(res.iAdsRewardCoin, 300);
    EXPECT_EQ(res.sMaxBuddiesCount, 50);
    EXPECT_EQ(res.bySpinFreeCount, 1);
    EXPECT_EQ(res.byAdsCrystalFreeCount, 3);
    EXPECT_EQ(res.iAdsRewardCrystal, 2);
    EXPECT_EQ(res.bySpinAdsCount, 3);
}

TEST_F(Lobby, EveryEconomyValueIsASetting) {
    BootAt(0, {"Economy.StartCoins=42", "Economy.StartCrystals=7", "Economy.DailyBonusCoins=11,22",
               "Economy.AdsCoinViews=9", "Buddies.MaxBuddies=4"});
    TestClient::SignIn reg;
    auto c = NewUser("s1", "Settings", &reg);
    EXPECT_EQ(reg.money.iGameMoney, 42);
    EXPECT_EQ(reg.money.iCash, 7);
    const auto res = Enter(*c);
    EXPECT_EQ(res.iDailyBonusCoin, 11);
    EXPECT_EQ(res.iNextDailyBonusCoin, 22);
    EXPECT_EQ(res.byAdsFreeCount, 9);
    EXPECT_EQ(res.sMaxBuddiesCount, 4);
}

TEST_F(Lobby, TheDailyBonusIsPaidOnceAndDoubledOnlyWhileViewsAreLeft) {
    BootAt(0);
    auto c = NewUser("d1", "Daily");
    std::optional<SC_USER_MONEY_INFO> money;
    auto res = Daily(*c, 0, &money);
    EXPECT_EQ(res.iBonusCoin, 500);
    EXPECT_EQ(res.byRemainView, 1);
    ASSERT_TRUE(money);
    EXPECT_EQ(money->iGameMoney, 5500);
    res = Daily(*c, 0, &money);  // the popup's close button after the first answer
    // The zero in byRemainView on this repeat does not mean that the view is spent: the doubling
    // video right after it still pays.
    EXPECT_EQ(res.iBonusCoin, 0);
    EXPECT_EQ(res.byRemainView, 0);
    EXPECT_FALSE(money);
    res = Daily(*c, 1, &money);  // the doubling video
    // The answer reports the doubled total of 1000, but 500 of it was paid before, so the balance
    // rises only from 5500 to 6000.
    EXPECT_EQ(res.iBonusCoin, 1000);
    EXPECT_EQ(res.byViewCount, 1);
    EXPECT_EQ(res.byRemainView, 0);
    ASSERT_TRUE(money);
    EXPECT_EQ(money->iGameMoney, 6000);
    res = Daily(*c, 1, &money);  // at the limit: nothing more
    EXPECT_EQ(res.iBonusCoin, 0);
    EXPECT_FALSE(money);
    EXPECT_EQ(Enter(*c).iDailyBonusCoin, 0);
    CS_DAILY_BONUS_REQ bad;
    bad.byIsAction = 2;
    c->Send(bad);
    EXPECT_EQ(c->ExpectPackError(), 7);
}

TEST_F(Lobby, ADoublingVideoBeforeTakingTheBonusPaysItTwice) {
    BootAt(0);
    auto c = NewUser("d2", "Doubler");
    std::optional<SC_USER_MONEY_INFO> money;
    // With nothing taken yet, action 1 pays both halves at once: 5000 + 2 * 500 = 6000, the same
    // balance as taking the bonus first and doubling it later.
    const auto res = Daily(*c, 1, &money);
    EXPECT_EQ(res.iBonusCoin, 1000);
    ASSERT_TRUE(money);
    EXPECT_EQ(money->iGameMoney, 6000);
}

TEST_F(Lobby, DaysRollAtMidnightAndARunOfDaysGrowsTheBonus) {
    const std::int64_t day = 86400;
    BootAt(0);
    {
        // The client lives only in this block, so its connection is gone before the server
        // restarts.
        auto c = NewUser("roll", "Roller");
        Daily(*c, 0);
        // Uses up the day's one free spin, so that the count of 1 seen after the restart can only
        // come from the new day.
        ASSERT_EQ(Ask<SC_SPIN_RES>(*c, CS_SPIN_REQ{}).first.sErrorCode, 0);
        EXPECT_EQ(Enter(*c).bySpinFreeCount, 0);
    }
    // The account outlives the restart, as SignIn finds it again. An offset of 86400 seconds puts
    // the server on the day after the first bonus.
    Restart({"Server.DayZone=UTC", "Server.ClockOffsetSec=" + std::to_string(day)});
    {
        auto c = SignIn("roll");
        const auto res = Enter(*c);
        EXPECT_EQ(res.byDayCount, 2);
        EXPECT_EQ(res.iDailyBonusCoin, 700);
        EXPECT_EQ(res.bySpinFreeCount, 1);  // the day's counters start afresh
        EXPECT_EQ(Daily(*c, 0).iBonusCoin, 700);
    }
    // The last bonus was taken at offset day 1. Day 4 leaves days 2 and 3 without one, so the run
    // falls back to a count of 1 and 500 coins.
    Restart({"Server.DayZone=UTC", "Server.ClockOffsetSec=" + std::to_string(4 * day)});
    auto c = SignIn("roll");
    const auto res = Enter(*c);
    EXPECT_EQ(res.byDayCount, 1);  // a missed day starts the run again
    EXPECT_EQ(res.iDailyBonusCoin, 500);
}

TEST_F(Lobby, VideosPayUntilTheDaysViewsAreUsedAndRespectTheirWait) {
    // With no coin wait, only the count of 2 can stop the coin videos. The crystal wait of an hour
    // sets up the opposite case, a refusal while views are left.
    BootAt(0, {"Economy.AdsCoinViews=2", "Economy.AdsCoinWaitSec=0", "Economy.AdsCrystalWaitSec=3600"});
    auto c = NewUser("v1", "Viewer");
    CS_ADS_REWARD_REQ coin;
    auto [r1, m1] = Ask<SC_ADS_REWARD_RES>(*c, coin);
    EXPECT_EQ(r1.iReward, 300);
    EXPECT_EQ(r1.byFreeAdsCount, 1);
    ASSERT_TRUE(m1);
    EXPECT_EQ(m1->iGameMoney, 5300);
    auto [r2, m2] = Ask<SC_ADS_REWARD_RES>(*c, coin);
    EXPECT_EQ(r2.iReward, 300);
    EXPECT_EQ(r2.byFreeAdsCount, 0);
    EXPECT_GT(r2.iAdsNextWaitSec, 0);                  // until the next day
    auto [r3, m3] = Ask<SC_ADS_REWARD_RES>(*c, coin);  // repeated at its limit
    EXPECT_EQ(r3.iReward, 0);
    EXPECT_FALSE(m3);

    CS_ADS_REWARD_REQ crystal;
    crystal.byIsCrystal = 1;
    auto [c1, cm1] = Ask<SC_ADS_REWARD_RES>(*c, crystal);
    EXPECT_EQ(c1.byIsCrystal, 1);
    EXPECT_EQ(c1.iReward, 2);
    ASSERT_TRUE(cm1);
    EXPECT_EQ(cm1->iCash, 22);
    auto [c2, cm2] = Ask<SC_ADS_REWARD_RES>(*c, crystal);  // within the wait
    EXPECT_EQ(c2.iReward, 0);
    // Still 2 of the day's 3 crystal views: the wait alone caused the refusal, and a refused
    // request does not use up a view.
    EXPECT_EQ(c2.byFreeAdsCount, 2);
    EXPECT_GT(c2.iAdsNextWaitSec, 3500);
    EXPECT_FALSE(cm2);
    crystal.byIsCrystal = 5;
    c->Send(crystal);
    EXPECT_EQ(c->ExpectPackError(), 7);
}

// Reads slot index and coins from the same asset folder that the tests use, so expected prizes
// follow the table. Lines that do not begin with three integers, such as a heading, are skipped. A
// file that cannot be opened gives an empty map, which the caller's size check catches.
std::map<int, int> SpinCoins() {
    std::map<int, int> coins;
    std::ifstream in(std::string(DORVANI_ASSET_DIR) + "/Table/Table_SpinBoard.csv");
    std::string line;
    while (std::getline(in, line)) {
        int index = 0, value = 0, weight = 0;
        if (std::sscanf(line.c_str(), "%d,%d,%d", &index, &value, &weight) == 3) coins[index] = value;
    }
    return coins;
}

TEST_F(Lobby, TheWheelDrawsATableSlotAndPaysItsCoins) {
    BootAt(0, {"Economy.SpinVideoWaitSec=0", "Economy.SpinVideos=2"});
    auto c = NewUser("w1", "Spinner");
    const auto table = SpinCoins();
    ASSERT_EQ(table.size(), 16u);
    CS_SPIN_REQ spin;
    auto [res, money] = Ask<SC_SPIN_RES>(*c, spin);
    ASSERT_EQ(res.sErrorCode, 0);
    ASSERT_TRUE(table.count(res.byIndex)) << int(res.byIndex);  // counted from 1
    // The slot is not known beforehand, so the prize is looked up by the index in the answer, and
    // the balance must grow by exactly that amount.
    EXPECT_EQ(res.iGameMoney, table.at(res.byIndex));
    EXPECT_EQ(res.bySpinFreeCount, 0);
    EXPECT_EQ(res.bySpinAdsCount, 2);
    ASSERT_TRUE(money);
    EXPECT_EQ(money->iGameMoney, 5000 + res.iGameMoney);
    auto [again, none] = Ask<SC_SPIN_RES>(*c, spin);
    EXPECT_EQ(again.sErrorCode, 8);
    EXPECT_FALSE(none);

    spin.byIsSpinType = 2;
    for (int i = 0; i < 2; ++i) {
        auto [v, m] = Ask<SC_SPIN_RES>(*c, spin);
        EXPECT_EQ(v.sErrorCode, 0);
        EXPECT_EQ(v.byIsSpinType, 2);
        // The views left fall to 1 and then 0, which is 1 - i for the two rounds. The third video
        // spin is then refused with 8, the same code as a second free spin.
        EXPECT_EQ(v.bySpinAdsCount, 1 - i);
    }
    EXPECT_EQ(Ask<SC_SPIN_RES>(*c, spin).first.sErrorCode, 8);
    spin.byIsSpinType = 1;
    EXPECT_EQ(Ask<SC_SPIN_RES>(*c, spin).first.sErrorCode, 7);
}

TEST_F(Lobby, AVideoSpinWaitsBetweenSpins) {
    BootAt(0, {"Economy.SpinVideoWaitSec=600"});
    auto c = NewUser("w2", "Waiter");
    CS_SPIN_REQ spin;
    spin.byIsSpinType = 2;
    auto [first, m] = Ask<SC_SPIN_RES>(*c, spin);
    EXPECT_EQ(first.sErrorCode, 0);
    // The wait starts at 600 seconds; asking for more than 590 leaves room for a slow run.
    EXPECT_GT(first.iSpinAdsNextWaitSec, 590);
    EXPECT_EQ(Ask<SC_SPIN_RES>(*c, spin).first.sErrorCode, 9);
}

TEST_F(Lobby, TheDoubledEndOfAGameAgainstTheComputerIsPaidOnce) {
    BootAt(0);
    auto c = NewUser("c1", "Computer");
    CS_PLAY_COM_END end;
    end.byPlayerCount = 4;
    end.byRank = 1;
    c->Send(end);
    auto none = c->Expect<SC_PLAY_COM_END_RES>();
    ASSERT_TRUE(none);
    EXPECT_EQ(none->sErrorCode, 18);  // no game was started

    c->Send(CS_PLAY_COM_START{});
    EXPECT_EQ(c->Expect<SC_PLAY_COM_START_RES>()->sErrorCode, 0);
    SC_PLAY_COM_END_RES answers[2];
    // Sends the same end message twice and expects answer, game info and money info in that order
    // each time. A first rank among four pays 400, so the balance is 5400 after the first round,
    // and the same 5400 and single win in the second show that the repeat changed nothing.
    for (auto& answer : answers) {
        c->Send(end);
        auto res = c->Expect<SC_PLAY_COM_END_RES>();
        ASSERT_TRUE(res);
        answer = *res;
        auto game = c->Expect<SC_USER_GAME_INFO>();
        ASSERT_TRUE(game);
        EXPECT_EQ(game->iWinCountAI, 1);
        auto money = c->Expect<SC_USER_MONEY_INFO>();
        ASSERT_TRUE(money);
        EXPECT_EQ(money->iGameMoney, 5400);
    }
    EXPECT_EQ(answers[0].sErrorCode, 0);
    EXPECT_EQ(answers[0].iRewardGameMoney, 400);
    EXPECT_EQ(answers[0].iGameMoney, 5400);
    EXPECT_EQ(answers[0].iWinCountAI, 1);
    EXPECT_EQ(answers[0].iScore, 10);
    EXPECT_EQ(answers[1], answers[0]);  // the repeat: the same answer, nothing paid
}

// The client's rank is trusted, so what games against the computer pay is bounded: an end
// sooner than a game can be played pays nothing and leaves the game open, and only so many
// games pay a day. A later clock (a restart with an offset) lets the same open game pay.
class ComBounds : public Lobby {
protected:
    SC_PLAY_COM_END_RES End(TestClient& c) {
        CS_PLAY_COM_END end;
        end.byPlayerCount = 6;
        end.byRank = 1;
        c.Send(end);
        auto res = c.Expect<SC_PLAY_COM_END_RES>();
        EXPECT_TRUE(res);
        if (res && res->sErrorCode == 0) {
            EXPECT_TRUE(c.Expect<SC_USER_GAME_INFO>());
            EXPECT_TRUE(c.Expect<SC_USER_MONEY_INFO>());
        }
        return res.value_or(SC_PLAY_COM_END_RES{});
    }
    void Start(TestClient& c) {
        c.Send(CS_PLAY_COM_START{});
        auto res = c.Expect<SC_PLAY_COM_START_RES>();
        ASSERT_TRUE(res);
        EXPECT_EQ(res->sErrorCode, 0);
    }
};

TEST_F(ComBounds, AnEndSoonerThanAGameCanBePlayedPaysNothing) {
    BootAt(0, {"Economy.ComMinGameSec=600"});
    TestClient::SignIn in;
    auto c = NewUser("quick", "Quick", &in);
    Start(*c);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(End(*c).sErrorCode, 24);
    c.reset();
    Restart({"Economy.ComMinGameSec=600", "Server.DayZone=UTC", "Server.ClockOffsetSec=601"});
    TestClient::SignIn again;
    c = SignIn("quick", &again);
    EXPECT_EQ(again.money.iGameMoney, in.money.iGameMoney);  // nothing was paid
    const auto paid = End(*c);
    EXPECT_EQ(paid.sErrorCode, 0);
    EXPECT_EQ(paid.iRewardGameMoney, 600);
    EXPECT_EQ(paid.iGameMoney, in.money.iGameMoney + 600);
    EXPECT_EQ(End(*c).iGameMoney, in.money.iGameMoney + 600);  // one end per start
}

TEST_F(ComBounds, OnlySoManyGamesPayADay) {
    BootAt(0, {"Economy.ComDailyGames=2"});
    TestClient::SignIn in;
    auto c = NewUser("daily", "Daily", &in);
    for (int i = 0; i < 2; ++i) {
        Start(*c);
        EXPECT_EQ(End(*c).sErrorCode, 0);
    }
    Start(*c);
    EXPECT_EQ(End(*c).sErrorCode, 8);
    c.reset();
    Restart({"Economy.ComMinGameSec=0", "Economy.ComDailyGames=2", "Server.DayZone=UTC",
             "Server.ClockOffsetSec=86400"});
    TestClient::SignIn next;
    c = SignIn("daily", &next);
    EXPECT_EQ(next.money.iGameMoney, in.money.iGameMoney + 2 * 600);
    const auto paid = End(*c);  // the game refused yesterday is still open
    EXPECT_EQ(paid.sErrorCode, 0);
    EXPECT_EQ(paid.iGameMoney, in.money.iGameMoney + 3 * 600);
}

struct ComCase {
    std::uint8_t seats, rank;
    // A negative value marks a request that must be refused with code 7; wins and losses are not
    // looked at then.
    int reward;
    int wins, losses;
};
class ComRewards : public Lobby, public testing::WithParamInterface<ComCase> {};
TEST_P(ComRewards, PayByRankAndSeatCount) {
    BootAt(0);
    auto c = NewUser("cr", "Ranked");
    c->Send(CS_PLAY_COM_START{});
    c->Expect<SC_PLAY_COM_START_RES>();
    CS_PLAY_COM_END end;
    end.byPlayerCount = GetParam().seats;
    end.byRank = GetParam().rank;
    c->Send(end);
    auto res = c->Expect<SC_PLAY_COM_END_RES>();
    ASSERT_TRUE(res);
    if (GetParam().reward < 0) {
        EXPECT_EQ(res->sErrorCode, 7);
        return;
    }
    EXPECT_EQ(res->sErrorCode, 0);
    EXPECT_EQ(res->iRewardGameMoney, GetParam().reward);
    EXPECT_EQ(res->iWinCountAI, GetParam().wins);
    EXPECT_EQ(res->iLoseCountAI, GetParam().losses);
}
// Only rank 1 counts as a win. Second of four seats is paid 200 and still counted as a loss, while
// second of two gets nothing. The refused cases are 7 seats, 1 seat, and rank 4 among 3 seats.
INSTANTIATE_TEST_SUITE_P(Table, ComRewards,
                         testing::Values(ComCase{2, 1, 200, 1, 0}, ComCase{2, 2, 0, 0, 1},
                                         ComCase{4, 2, 200, 0, 1}, ComCase{6, 3, 200, 0, 1},
                                         ComCase{4, 0, 0, 0, 1},  // left unranked
                                         ComCase{7, 1, -1, 0, 0}, ComCase{1, 1, -1, 0, 0},
                                         ComCase{3, 4, -1, 0, 0}));

}  // namespace
}  // namespace servertest
