// Rooms and online matches against a real server process over loopback: whole matches between
// test clients checked against board/'s rules, stakes and prizes in the store across a restart,
// time-outs, bought faces, give-ups, chat, a drop and rejoin, friend rooms with each error, forged
// requests, bots, and invitations naming a real room.
#include "RoomsFixture.h"

#include <random>

namespace servertest {
namespace {

// Coins each place wins at stake row 0: 285 and 95 in four seats, 190 for the winner of two.
TEST_F(Rooms, FourSeatsPlayAWholeMatchByTheRulesAndThePrizesOutliveARestart) {
    BootRooms();
    std::vector<Player> ps;
    for (int k = 0; k < 4; ++k) ps.push_back(User("four" + std::to_string(k)));
    for (auto& p : ps) ASSERT_EQ(Match(p, 0, 4), 0);
    std::vector<Player*> seats;
    std::mt19937 picks(99);
    for (auto& p : ps) {
        p.pick = [&picks](std::size_t n) {
            return std::uniform_int_distribution<std::size_t>(0, n - 1)(picks);
        };
        seats.push_back(&p);
    }
    MatchTable table(seats);
    ASSERT_TRUE(table.PlayToEnd(120000)) << server->Log();
    EXPECT_GT(table.counts.captures, 0);
    EXPECT_GT(table.counts.blockedOffers, 0);
    EXPECT_EQ(table.counts.serverRolls, 0);
    EXPECT_EQ(table.counts.finishes, 4);
    // Everyone staked 100; each got its own place's prize, as the store keeps after a restart.
    std::map<int, int> prizeOfRank = {{1, 285}, {2, 95}, {3, 0}, {4, 0}};
    std::vector<int> expected;
    for (auto& p : ps) {
        int prize = -1;
        for (const auto& f : p.All<SC_GAME_PLAYER_FINISH>())
            if (f.byPlayerOrder == p.order) {
                prize = f.iRewardGameMoney;
                EXPECT_EQ(prize, prizeOfRank[f.byRankOrder]);
            }
        ASSERT_GE(prize, 0);
        expected.push_back(5000 - 100 + prize);
        EXPECT_FALSE(p.All<SC_GAME_OVER>().empty());
    }
    ps.clear();
    Restart();
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(MoneyAfterSignIn("four" + std::to_string(k)).iGameMoney,
                  expected[static_cast<std::size_t>(k)]);
    ExpectAuditPasses();
}

TEST_F(Rooms, TwoSeatsWithABoughtFaceATimeOutChatAndAGiveUp) {
    BootRooms({"Match.TurnWaitSec=1"});
    Player a = User("a2"), b = User("b2");
    ASSERT_EQ(Match(a, 0, 2, 1), 0);
    ASSERT_EQ(Match(b, 0, 2, 1), 0);
    int aRolls = 0, bRolls = 0;
    a.gauge = [&] { return std::optional<std::uint8_t>(aRolls++ == 0 ? 106 : 1); };  // buys a six first
    b.gauge = [&]() -> std::optional<std::uint8_t> {
        if (bRolls++ == 0) return std::nullopt;  // lets the time run out once
        return 1;
    };
    MatchTable table({&a, &b});
    ASSERT_TRUE(
        table.PlayUntil([&] { return table.counts.boughtFaces == 1 && table.counts.serverRolls >= 1; }));
    // The face cost 5 of the 20 starting crystals, and the buyer heard of it.
    const auto money = a.All<SC_USER_MONEY_INFO>();
    ASSERT_FALSE(money.empty());
    EXPECT_EQ(money.back().iCash, 15);
    EXPECT_FALSE(a.All<SC_GAME_WAIT_POINT_DEC>().empty());
    // A chat line reaches both seats, the sender included.
    CS_ROOM_CHAT chat;
    chat.byChatType = 0;
    chat.sChatContents = 7;
    b.client->Send(chat);
    ASSERT_TRUE(
        table.PlayUntil([&] { return !a.All<SC_ROOM_CHAT>().empty() && !b.All<SC_ROOM_CHAT>().empty(); }));
    EXPECT_EQ(a.All<SC_ROOM_CHAT>().front().iSenderUid, b.uid);
    EXPECT_EQ(b.All<SC_ROOM_CHAT>().front().sChatContents, 7);
    // B leaves: it gives up and A wins the two-seat prize.
    b.client->Send(CS_ROOM_EXIT_REQ{});
    ASSERT_TRUE(table.PlayUntil([&] { return a.over; }));
    const auto gu = a.All<SC_GAME_PLAYER_GIVEUP>();
    ASSERT_EQ(gu.size(), 1u);
    EXPECT_EQ(gu[0].byPlayerOrder, b.order);
    EXPECT_EQ(gu[0].byGiveUpType, 2);
    a.client.reset();
    b.client.reset();
    const auto am = MoneyAfterSignIn("a2");
    EXPECT_EQ(am.iGameMoney, 5000 - 100 + 190);
    EXPECT_EQ(am.iCash, 15);
    EXPECT_EQ(MoneyAfterSignIn("b2").iGameMoney, 5000 - 100);
    ExpectAuditPasses();
}

// Rooms live in memory: a match a kill cut off is settled at the next start with the stakes
// returned, and its seats find no room to rejoin.
TEST_F(Rooms, AKillInMidMatchReturnsTheStakesAndLeavesNoRoomToRejoin) {
    BootRooms();
    Player a = User("ka"), b = User("kb");
    ASSERT_EQ(Match(a, 0, 2), 0);
    ASSERT_EQ(Match(b, 0, 2), 0);
    {
        MatchTable table({&a, &b});
        ASSERT_TRUE(table.PlayUntil([&] { return table.counts.moves >= 4; }));
    }
    // Killed while both seats are still connected: once they leave, the server plays them itself
    // and could finish the match before the kill on a busy machine.
    server->Kill();
    a.client.reset();
    b.client.reset();
    Boot();
    EXPECT_NE(server->Log().find("returned 2 held stakes (200 coins)"), std::string::npos) << server->Log();
    TestClient::SignIn account;
    auto c = SignIn("ka", &account);
    EXPECT_EQ(account.money.iGameMoney, 5000);
    c->Send(CS_ROOM_PLAY_INFO_ALL{});
    const auto answer = c->Expect<SC_PACK_ERROR_CODE>();
    ASSERT_TRUE(answer) << c->lastUnexpected;
    EXPECT_EQ(answer->sErrorCode, 60);
    c.reset();
    EXPECT_EQ(MoneyAfterSignIn("kb").iGameMoney, 5000);
    ExpectAuditPasses();
}

TEST_F(Rooms, ADroppedSeatIsPlayedByTheServerAndRejoinsToTheEnd) {
    BootRooms();
    Player a = User("ad"), b = User("bd");
    ASSERT_EQ(Match(a, 0, 2), 0);
    ASSERT_EQ(Match(b, 0, 2), 0);
    MatchTable table({&a, &b});
    ASSERT_TRUE(table.PlayUntil([&] { return table.counts.moves >= 6; }));
    b.client->Drop();
    ASSERT_TRUE(table.PlayUntil([&] { return table.counts.serverRolls >= 2; }));
    // At the next sign-in the rejoin record follows the account's money.
    TestClient::SignIn account;
    b.client = Keyed();
    ASSERT_EQ(b.client->Login(GUEST, "bd").code, 0);
    const auto rejoin = b.client->Expect<SC_ROOM_REJOIN_INFO>();
    ASSERT_TRUE(rejoin) << b.client->lastUnexpected;
    b.client->Send(CS_ROOM_PLAY_INFO_ALL{});
    // A restarted client learns its seat from the room report that comes before the match state.
    const int seatBefore = b.order;
    b.order = -1;
    b.log.clear();
    const auto info = Until<SC_ROOM_PLAY_INFO>(b);
    ASSERT_TRUE(info);
    EXPECT_EQ(b.order, seatBefore);
    const auto report = b.All<SC_ROOM_INFO_SND>();
    ASSERT_EQ(report.size(), 1u);
    EXPECT_EQ(report[0].iRoomNumber, rejoin->iRoomNumber);
    EXPECT_EQ(info->iRoomNumber, rejoin->iRoomNumber);
    EXPECT_EQ(info->lstPlayerInfo.size(), 2u);
    b.client->Send(CS_GAME_LOAD_FIN{});
    ASSERT_TRUE(table.PlayToEnd(120000));
    EXPECT_EQ(table.counts.finishes, 2);
    EXPECT_FALSE(b.All<SC_GAME_OVER>().empty());
    EXPECT_EQ(table.counts.giveUps, 0);
    ExpectAuditPasses();
}

TEST_F(Rooms, APublicRoomWithoutPeopleTakesBotsAndPlaysToTheEnd) {
    BootRooms({"Match.BotFillSec=1"});
    Player a = User("alone");
    ASSERT_EQ(Match(a, 0, 4), 0);
    MatchTable table({&a});
    ASSERT_TRUE(table.PlayToEnd(120000));
    EXPECT_EQ(table.counts.finishes, 4);
    const auto info = a.All<SC_ROOM_INFO_SND>();
    ASSERT_FALSE(info.empty());
    EXPECT_EQ(info.back().lstPlayers.size(), 4u);
    ExpectAuditPasses();
}

TEST_F(Rooms, FriendRoomsAreMadeJoinedByNumberAndStartedByTheHostOnly) {
    BootRooms();
    Player host = User("host"), guest = User("guest"), third = User("third"), late = User("late");
    auto make = [](Player& p, int bet, int seats) {
        CS_ROOM_MAKE_REQ req;
        req.iBetMoney = bet;
        req.byMaxPlayer = static_cast<std::uint8_t>(seats);
        p.client->Send(req);
        const auto r = p.client->Expect<SC_ROOM_MAKE_RES>();
        return r ? r->sErrorCode : -1;
    };
    auto join = [](Player& p, std::int32_t number) {
        CS_ROOM_JOIN_REQ req;
        req.iRoomNumber = number;
        p.client->Send(req);
        const auto r = p.client->Expect<SC_ROOM_JOIN_RES>();
        return r ? r->sErrorCode : -1;
    };
    auto start = [](Player& p) {
        p.client->Send(CS_ROOM_GAME_START_REQ{});
        const auto r = p.client->Expect<SC_ROOM_GAME_START_ERR>();
        return r ? r->sErrorCode : -1;
    };
    EXPECT_EQ(make(host, 99, 2), 40);
    EXPECT_EQ(make(host, 0, 3), 41);
    EXPECT_EQ(make(host, 5, 2), 43);  // stakes 10000, the user has 5000
    EXPECT_EQ(Match(host, 0, 2, 9), 42);
    EXPECT_EQ(join(guest, 123), 45);
    EXPECT_EQ(start(host), 48);
    ASSERT_EQ(make(host, 0, 2), 0);
    auto made = host.client->Expect<SC_ROOM_INFO_SND>();
    ASSERT_TRUE(made);
    EXPECT_EQ(made->iHostUid, host.uid);
    EXPECT_EQ(make(host, 0, 2), 44);
    // A refused start closes the room, as the host's screen closes it.
    EXPECT_EQ(start(host), 50);
    EXPECT_EQ(join(guest, made->iRoomNumber), 45);
    ASSERT_EQ(make(host, 0, 2), 0);
    made = host.client->Expect<SC_ROOM_INFO_SND>();
    ASSERT_TRUE(made);
    ASSERT_EQ(join(guest, made->iRoomNumber), 0);
    const auto joined = guest.client->Expect<SC_ROOM_INFO_SND>();
    ASSERT_TRUE(joined);
    EXPECT_EQ(joined->lstPlayers.size(), 2u);
    const auto seen = host.client->Expect<SC_ROOM_INFO_SND>();  // every member hears of the change
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->lstPlayers.size(), 2u);
    EXPECT_EQ(join(third, made->iRoomNumber), 46);
    // A guest's start is refused and takes the guest out, as its screen closes the room.
    EXPECT_EQ(start(guest), 49);
    ASSERT_TRUE(Until<SC_ROOM_INFO_SND>(host));
    ASSERT_EQ(join(guest, made->iRoomNumber), 0);
    ASSERT_TRUE(Until<SC_ROOM_INFO_SND>(host));
    host.client->Send(CS_ROOM_GAME_START_REQ{});
    const auto go = Until<SC_ROOM_GAME_START>(host);
    ASSERT_TRUE(go);
    EXPECT_EQ(go->byGameType, 3);
    ASSERT_TRUE(Until<SC_ROOM_GAME_START>(guest));
    guest.client->Send(CS_GAME_LOAD_FIN{});
    guest.client->Send(CS_ROOM_EXIT_REQ{});  // the guest gives up; the room's match still runs
    ASSERT_TRUE(Until<SC_ROOM_MATCH_EXIT_RES>(guest));
    EXPECT_EQ(join(late, made->iRoomNumber), 47);
    // A room number of a public room cannot be joined.
    Player pub = User("pub");
    ASSERT_EQ(Match(pub, 0, 4), 0);
    const auto pubInfo = pub.client->Expect<SC_ROOM_INFO_SND>();
    ASSERT_TRUE(pubInfo);
    EXPECT_EQ(join(third, pubInfo->iRoomNumber), 45);
}

TEST_F(Rooms, ForgedRequestsAreAnsweredWithTheirErrorAndChangeNothing) {
    // Crystals for one bought face only.
    BootRooms({"Economy.StartCrystals=5", "Match.TurnWaitSec=30"});
    Player a = User("fa"), b = User("fb");
    EXPECT_EQ(Match(a, 5, 2), 43);  // a stake above the balance
    ASSERT_EQ(Match(a, 0, 2, 1), 0);
    ASSERT_EQ(Match(b, 0, 2, 1), 0);
    ASSERT_TRUE(Until<SC_ROOM_GAME_START>(a));
    ASSERT_TRUE(Until<SC_ROOM_GAME_START>(b));
    a.client->Send(CS_GAME_LOAD_FIN{});
    b.client->Send(CS_GAME_LOAD_FIN{});
    const auto ready = Until<SC_GAME_TURN_DICE_READY>(a);
    ASSERT_TRUE(ready);
    ASSERT_TRUE(Until<SC_GAME_TURN_DICE_READY>(b));
    Player& turn = ready->byPlayerOrder == a.order ? a : b;
    Player& other = &turn == &a ? b : a;
    auto roll = [](Player& p, std::uint8_t gauge) {
        CS_GAME_DICE_ROLL r;
        r.byDiceGague = gauge;
        p.client->Send(r);
    };
    roll(other, 1);  // not its turn
    EXPECT_EQ(Until<SC_PACK_ERROR_CODE>(other)->sErrorCode, 61);
    roll(turn, 107);  // no such face
    EXPECT_EQ(Until<SC_PACK_ERROR_CODE>(turn)->sErrorCode, 67);
    CS_GAME_SELECT_MARKER early;
    early.byMarkerIndex = 11;
    turn.client->Send(early);  // nothing offered yet
    const auto earlyErr = Until<SC_GAME_SELECT_MARKER_ERR>(turn);
    ASSERT_TRUE(earlyErr);
    EXPECT_EQ(earlyErr->eErrorCode, 62);
    // Nothing changed: the turn seat still rolls; it buys a six with all its crystals.
    EXPECT_TRUE(turn.client->Quiet(200));
    roll(turn, 106);
    const auto dice = Until<SC_GAME_DICE_RESULT>(turn);
    ASSERT_TRUE(dice);
    EXPECT_EQ(dice->byPlayerOrder, turn.order);
    EXPECT_EQ(dice->byDiceEye, 6);
    roll(turn, 1);  // a repeat
    EXPECT_EQ(Until<SC_PACK_ERROR_CODE>(turn)->sErrorCode, 62);
    // The offer follows the roll at once, so it came before the repeat's answer.
    const auto offers = turn.All<SC_GAME_SELECT_MARKER>();
    const auto offer = offers.empty() ? Until<SC_GAME_SELECT_MARKER>(turn) : offers.back();
    ASSERT_TRUE(offer);
    std::uint8_t offered = 0;
    for (const auto& mi : offer->lstMarkers)
        if (mi.enableSelect && offered == 0) offered = mi.byMarkerIndex;
    ASSERT_NE(offered, 0);
    CS_GAME_SELECT_MARKER wrong;
    wrong.byMarkerIndex =
        static_cast<std::uint8_t>((offered / 10) % 4 * 10 + 10 + offered % 10);  // another zone's
    turn.client->Send(wrong);
    const auto err = Until<SC_GAME_SELECT_MARKER_ERR>(turn);
    ASSERT_TRUE(err);
    EXPECT_EQ(err->eErrorCode, 63);
    CS_GAME_SELECT_MARKER pick;
    pick.byMarkerIndex = offered;
    turn.client->Send(pick);
    const auto moved = Until<SC_GAME_MARKER_MOVE>(other);
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->byMarkerIndex, offered);
    const auto fin = Until<SC_GAME_TURN_FINISH>(turn);
    ASSERT_TRUE(fin);
    CS_GAME_TURN_NEXT next;
    next.byPlayerOrder = fin->byPlayerOrder;
    next.iCheckCode = fin->iCheckCode + 1;
    turn.client->Send(next);
    EXPECT_EQ(Until<SC_PACK_ERROR_CODE>(turn)->sErrorCode, 66);
    next.iCheckCode = fin->iCheckCode;
    turn.client->Send(next);
    other.client->Send(next);
    // The six gave the same seat another roll; a face now costs more crystals than are left.
    const auto again = Until<SC_GAME_TURN_DICE_READY>(turn);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->byPlayerOrder, turn.order);
    roll(turn, 104);
    EXPECT_EQ(Until<SC_PACK_ERROR_CODE>(turn)->sErrorCode, 65);
    const std::string id = &turn == &a ? "fa" : "fb";
    turn.client.reset();
    other.client.reset();
    EXPECT_EQ(MoneyAfterSignIn(id).iCash, 0);
}

TEST_F(Rooms, TheClassicModeSellsNoFace) {
    BootRooms({"Match.TurnWaitSec=30"});
    Player a = User("ca"), b = User("cb");
    ASSERT_EQ(Match(a, 0, 2), 0);
    ASSERT_EQ(Match(b, 0, 2), 0);
    for (Player* p : {&a, &b}) {
        ASSERT_TRUE(Until<SC_ROOM_GAME_START>(*p));
        p->client->Send(CS_GAME_LOAD_FIN{});
    }
    const auto ready = Until<SC_GAME_TURN_DICE_READY>(a);
    ASSERT_TRUE(ready);
    EXPECT_EQ(ready->iChancePriceGem, -1);
    Player& turn = ready->byPlayerOrder == a.order ? a : b;
    CS_GAME_DICE_ROLL r;
    r.byDiceGague = 106;
    turn.client->Send(r);
    EXPECT_EQ(Until<SC_PACK_ERROR_CODE>(turn)->sErrorCode, 64);
}

TEST_F(Rooms, AnInvitationNamesTheInvitersRealRoom) {
    BootRooms();
    Player a = User("ia"), b = User("ib");
    CS_BUDDIES_REGIST_REQ r;
    r.iTargetUid = b.uid;
    a.client->Send(r);
    ASSERT_EQ(a.client->Expect<SC_BUDDIES_REGIST_RES>()->sErrorCode, 0);
    CS_BUDDIES_ACCEPT_REQ acc;
    acc.iTargetUid = a.uid;
    acc.byAccept = 1;
    b.client->Send(acc);
    ASSERT_EQ(Until<SC_BUDDIES_ACCEPT_RES>(b)->sErrorCode, 0);
    CS_BUDDY_INVITE_REQ inv;
    inv.iTargetUid = b.uid;
    a.client->Send(inv);
    EXPECT_EQ(Until<SC_BUDDY_INVITE_RES>(a)->sErrorCode, 15);  // no room yet
    ASSERT_EQ(Match(a, 2, 4, 1), 0);
    const auto room = Until<SC_ROOM_INFO_SND>(a);
    ASSERT_TRUE(room);
    a.client->Send(inv);
    EXPECT_EQ(Until<SC_BUDDY_INVITE_RES>(a)->sErrorCode, 0);
    const auto snd = Until<SC_BUDDY_INVITE_SND>(b);
    ASSERT_TRUE(snd);
    EXPECT_EQ(snd->iRoomNumber, room->iRoomNumber);
    EXPECT_EQ(snd->iBetIndex, 2);
    EXPECT_EQ(snd->byMaxPlayer, 4);
    EXPECT_EQ(snd->byGameMode, 1);
}

}  // namespace
}  // namespace servertest
