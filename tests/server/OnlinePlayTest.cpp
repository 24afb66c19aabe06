// Online play without traps, against a real server: a finisher who leaves, a second sign-in
// while waiting, a leave that crosses the start, a refused start in a friend room, time-outs
// counted once per missed turn, a seat that cannot lengthen its own turn, and the prizes of a
// friend room started with fewer people than seats.
#include "RoomsFixture.h"

namespace servertest {
namespace {

class OnlinePlay : public Rooms {
protected:
    static std::int16_t Make(Player& p, int bet, int seats) {
        CS_ROOM_MAKE_REQ req;
        req.iBetMoney = bet;
        req.byMaxPlayer = static_cast<std::uint8_t>(seats);
        p.client->Send(req);
        const auto r = Until<SC_ROOM_MAKE_RES>(p);
        return r ? r->sErrorCode : -1;
    }
    static std::int16_t Join(Player& p, std::int32_t number) {
        CS_ROOM_JOIN_REQ req;
        req.iRoomNumber = number;
        p.client->Send(req);
        const auto r = Until<SC_ROOM_JOIN_RES>(p);
        return r ? r->sErrorCode : -1;
    }
};

TEST_F(OnlinePlay, AFinisherWhoLeavesIsNotAnnouncedAsGivingUpAndKeepsItsPlace) {
    BootRooms();
    std::vector<Player> ps;
    for (int k = 0; k < 4; ++k) ps.push_back(User("fin" + std::to_string(k)));
    for (auto& p : ps) ASSERT_EQ(Match(p, 0, 4), 0);
    std::vector<Player*> seats;
    for (auto& p : ps) seats.push_back(&p);
    MatchTable table(seats);
    ASSERT_TRUE(table.PlayUntil([&] { return table.counts.finishes >= 1; }, 120000)) << server->Log();
    const auto first = ps[0].All<SC_GAME_PLAYER_FINISH>();  // the observer has seen the finish
    ASSERT_FALSE(first.empty());
    Player* winner = nullptr;
    for (auto& p : ps)
        if (p.order == first[0].byPlayerOrder) winner = &p;
    ASSERT_TRUE(winner);
    winner->client->Send(CS_ROOM_EXIT_REQ{});
    ASSERT_TRUE(table.PlayUntil([&] { return !winner->All<SC_ROOM_MATCH_EXIT_RES>().empty(); }));
    winner->client.reset();
    ASSERT_TRUE(table.PlayToEnd(120000)) << server->Log();
    EXPECT_EQ(table.counts.giveUps, 0);
    for (auto& p : ps) {
        if (&p == winner) continue;
        EXPECT_TRUE(p.All<SC_GAME_PLAYER_GIVEUP>().empty());
        EXPECT_EQ(p.All<SC_GAME_PLAYER_FINISH>().size(), 4u);
    }
    ExpectAuditPasses();
}

TEST_F(OnlinePlay, ASecondSignInTakesTheAccountOutOfItsWaitingRoomAndFriendRoom) {
    BootRooms();
    Player a = User("twice"), host = User("host2");
    ASSERT_EQ(Match(a, 0, 4), 0);
    // The same account signs in again; the old connection is closed, and its room with it.
    Player again;
    again.client = SignIn("twice");
    again.uid = a.uid;
    EXPECT_EQ(Match(again, 0, 4), 0);

    // In a friend room: the host's room passes to the guest.
    ASSERT_EQ(Make(host, 0, 4), 0);
    const auto made = Until<SC_ROOM_INFO_SND>(host);
    ASSERT_TRUE(made);
    Player guest = User("guest2");
    ASSERT_EQ(Join(guest, made->iRoomNumber), 0);
    ASSERT_TRUE(Until<SC_ROOM_INFO_SND>(guest));
    Player hostAgain;
    hostAgain.client = SignIn("host2");
    hostAgain.uid = host.uid;
    const auto left = Until<SC_ROOM_INFO_SND>(guest);
    ASSERT_TRUE(left);
    EXPECT_EQ(left->lstPlayers.size(), 1u);
    EXPECT_EQ(left->iHostUid, guest.uid);
    EXPECT_EQ(Make(hostAgain, 0, 4), 0);
}

// The Back tap of the waiting room reaches the server just after the room started.
TEST_F(OnlinePlay, ALeaveThatCrossesTheStartCostsNoStake) {
    BootRooms();
    Player a = User("cross"), b = User("crossb");
    ASSERT_EQ(Match(a, 0, 2), 0);
    ASSERT_EQ(Match(b, 0, 2), 0);
    b.loads = false;
    b.onMessage = [](Player& p, const S2CMessage& m) {
        if (std::holds_alternative<SC_ROOM_GAME_START>(m)) p.client->Send(CS_ROOM_EXIT_REQ{});
        return false;
    };
    MatchTable table({&a, &b});
    ASSERT_TRUE(table.PlayUntil([&] {
        const auto money = b.All<SC_USER_MONEY_INFO>();
        return a.over && !b.All<SC_ROOM_MATCH_EXIT_RES>().empty() && !money.empty() &&
               money.back().iGameMoney == 5000;
    })) << server->Log();
    EXPECT_EQ(b.All<SC_ROOM_MATCH_EXIT_RES>().back().sErrorCode, 0);
    ASSERT_FALSE(b.All<SC_USER_MONEY_INFO>().empty());
    EXPECT_EQ(b.All<SC_USER_MONEY_INFO>().back().iGameMoney, 5000);
    // The one seat left has nobody to win against: the match is cut and nobody pays.
    EXPECT_TRUE(a.All<SC_GAME_PLAYER_FINISH>().empty());
    ASSERT_FALSE(a.All<SC_USER_MONEY_INFO>().empty());
    EXPECT_EQ(a.All<SC_USER_MONEY_INFO>().back().iGameMoney, 5000);
    a.client.reset();
    b.client.reset();
    EXPECT_EQ(MoneyAfterSignIn("cross").iGameMoney, 5000);
    EXPECT_EQ(MoneyAfterSignIn("crossb").iGameMoney, 5000);
    ExpectAuditPasses();
}

TEST_F(OnlinePlay, ARefusedStartInAFriendRoomLeavesNobodyInIt) {
    BootRooms();
    Player host = User("rhost"), guest = User("rguest");
    ASSERT_EQ(Make(host, 0, 4), 0);
    host.client->Send(CS_ROOM_GAME_START_REQ{});
    const auto refused = Until<SC_ROOM_GAME_START_ERR>(host);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->sErrorCode, 50);
    // The host's screen closed the room; a new one can be made at once.
    ASSERT_EQ(Make(host, 0, 4), 0);
    const auto made = Until<SC_ROOM_INFO_SND>(host);
    ASSERT_TRUE(made);
    ASSERT_EQ(Join(guest, made->iRoomNumber), 0);
    guest.client->Send(CS_ROOM_GAME_START_REQ{});
    const auto notHost = Until<SC_ROOM_GAME_START_ERR>(guest);
    ASSERT_TRUE(notHost);
    EXPECT_EQ(notHost->sErrorCode, 49);
    EXPECT_EQ(Match(guest, 0, 2), 0);
}

// Every missed turn costs one wait point, and the third gives the seat up; whether the server's
// deadline or the client's own time-out request ends the wait.
TEST_F(OnlinePlay, EachMissedTurnCostsOneWaitPoint) {
    for (const bool ownTimeOut : {false, true}) {
        SCOPED_TRACE(ownTimeOut ? "the client sends its time-outs" : "the server's deadline");
        BootRooms({"Match.TurnWaitSec=1"});
        const std::string tag = ownTimeOut ? "own" : "srv";
        Player a = User(tag + "a"), b = User(tag + "b");
        ASSERT_EQ(Match(a, 0, 2), 0);
        ASSERT_EQ(Match(b, 0, 2), 0);
        // B plays until it has a token on the track, so that a roll the server makes for it
        // offers a choice; then it is away: it never rolls nor chooses, or answers every timer
        // with a time-out.
        bool away = false;
        int turn = -1;
        b.gauge = [&] {
            if (!away) return std::optional<std::uint8_t>(1);
            return ownTimeOut ? std::optional<std::uint8_t>(0) : std::nullopt;
        };
        b.onMessage = [&](Player& p, const S2CMessage& m) {
            if (const auto* r = std::get_if<SC_GAME_TURN_DICE_READY>(&m)) turn = r->byPlayerOrder;
            if (std::holds_alternative<SC_GAME_MARKER_MOVE>(m) && turn == p.order) {
                away = true;
                p.chooses = false;
            }
            if (const auto* offer = std::get_if<SC_GAME_SELECT_MARKER>(&m);
                offer && away && ownTimeOut && offer->byPlayerOrder == p.order) {
                CS_GAME_SELECT_MARKER none;
                none.byMarkerIndex = 0;
                p.client->Send(none);
                return true;
            }
            return false;
        };
        MatchTable table({&a, &b});
        ASSERT_TRUE(table.PlayUntil([&] { return a.over; }, 120000)) << server->Log();
        // Between two of B's lost points A had a turn: one point per missed turn of B's.
        std::vector<int> remain;
        bool otherTurnSince = true;
        for (const auto& m : a.log) {
            if (const auto* r = std::get_if<SC_GAME_TURN_DICE_READY>(&m); r && r->byPlayerOrder == a.order)
                otherTurnSince = true;
            if (const auto* w = std::get_if<SC_GAME_WAIT_POINT_DEC>(&m); w && w->byPlayerOrder == b.order) {
                EXPECT_TRUE(otherTurnSince) << "two points lost in one turn";
                otherTurnSince = false;
                remain.push_back(w->byRemainPoint);
            }
        }
        EXPECT_EQ(remain, (std::vector<int>{2, 1, 0}));
        const auto gu = a.All<SC_GAME_PLAYER_GIVEUP>();
        ASSERT_EQ(gu.size(), 1u);
        EXPECT_EQ(gu[0].byGiveUpType, 1);
    }
}

// A seat that asks for the match state and reloads over and over still loses its turn when its
// timer runs out.
TEST_F(OnlinePlay, AReloadingSeatCannotLengthenItsTurn) {
    BootRooms({"Match.TurnWaitSec=2"});
    Player a = User("sa"), b = User("sb");
    ASSERT_EQ(Match(a, 0, 2), 0);
    ASSERT_EQ(Match(b, 0, 2), 0);
    b.gauge = [] { return std::nullopt; };
    b.chooses = false;
    bool myTurn = false;
    std::vector<int> waits;
    auto last = std::chrono::steady_clock::now();
    b.onMessage = [&](Player& p, const S2CMessage& m) {
        if (const auto* r = std::get_if<SC_GAME_TURN_DICE_READY>(&m)) {
            myTurn = r->byPlayerOrder == p.order;
            if (myTurn) waits.push_back(r->byWaitSec);
        }
        if (std::holds_alternative<SC_ROOM_PLAY_INFO>(m)) p.client->Send(CS_GAME_LOAD_FIN{});
        if (const auto* w = std::get_if<SC_GAME_WAIT_POINT_DEC>(&m); w && w->byPlayerOrder == p.order)
            myTurn = false;
        return false;
    };
    MatchTable table({&a, &b});
    // B asks again about every 300 ms of its turn; without the fix its turn never ends.
    ASSERT_TRUE(table.PlayUntil(
        [&] {
            if (myTurn && std::chrono::steady_clock::now() - last > std::chrono::milliseconds(300)) {
                last = std::chrono::steady_clock::now();
                b.client->Send(CS_ROOM_PLAY_INFO_ALL{});
            }
            return !b.All<SC_GAME_WAIT_POINT_DEC>().empty();
        },
        30000))
        << server->Log();
    EXPECT_EQ(b.All<SC_GAME_WAIT_POINT_DEC>().front().byPlayerOrder, b.order);
    ASSERT_GE(waits.size(), 2u) << "B never asked again within its turn";
    for (std::size_t k = 1; k < waits.size(); ++k) EXPECT_LE(waits[k], waits[0]);
}

// Three people in a four-seat friend room stake 300 and are paid the three-seat prizes.
TEST_F(OnlinePlay, AFriendRoomOfThreeInFourSeatsPaysNoMoreThanItsStakes) {
    BootRooms();
    Player host = User("p3h"), g1 = User("p3a"), g2 = User("p3b");
    ASSERT_EQ(Make(host, 0, 4), 0);
    const auto made = Until<SC_ROOM_INFO_SND>(host);
    ASSERT_TRUE(made);
    ASSERT_EQ(Join(g1, made->iRoomNumber), 0);
    ASSERT_EQ(Join(g2, made->iRoomNumber), 0);
    const auto report = Until<SC_ROOM_INFO_SND>(g2);
    ASSERT_TRUE(report);
    ASSERT_EQ(report->lstRewards.size(), 2u);
    EXPECT_EQ(report->lstRewards[0].iRewardGameMoney, 213);
    EXPECT_EQ(report->lstRewards[1].iRewardGameMoney, 71);
    host.client->Send(CS_ROOM_GAME_START_REQ{});
    MatchTable table({&host, &g1, &g2});
    ASSERT_TRUE(table.PlayToEnd(120000)) << server->Log();
    int paid = 0;
    for (const auto& f : host.All<SC_GAME_PLAYER_FINISH>()) paid += f.iRewardGameMoney;
    EXPECT_EQ(paid, 213 + 71);
    host.client.reset();
    g1.client.reset();
    g2.client.reset();
    EXPECT_EQ(MoneyAfterSignIn("p3h").iGameMoney + MoneyAfterSignIn("p3a").iGameMoney +
                  MoneyAfterSignIn("p3b").iGameMoney,
              3 * 5000 - 300 + 284);
    ExpectAuditPasses();
}

}  // namespace
}  // namespace servertest
