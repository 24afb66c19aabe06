#include <gtest/gtest.h>

#include <set>

#include "MatchHarness.h"
#include "server/match/BotProfiles.h"
#include "server/match/RoomService.h"

using namespace testmatch;

namespace {

// A row starts with its index and its stake and ends with the prize for the winner of two. Row 1
// therefore takes 500 coins from each player and pays 950.
BetTable Bets() {
    return BetTable({{0, 100, 285, 95, 190}, {1, 500, 1425, 475, 950}});
}

USER_INFO_RECORD User(std::int32_t uid) {
    USER_INFO_RECORD u;
    u.iUid = uid;
    u.szNickname = "user" + std::to_string(uid);
    return u;
}

CS_ROOM_MATCH_REQ MatchReq(int bet, int seats, int mode = 0, int color = 0) {
    CS_ROOM_MATCH_REQ r;
    r.iBetIndex = bet;
    r.byMaxPlayer = static_cast<std::uint8_t>(seats);
    r.byGameMode = static_cast<std::uint8_t>(mode);
    r.byMyColor = static_cast<std::uint8_t>(color);
    return r;
}

// The field iBetMoney carries the index of a row in the stake table and not an amount: a room made
// with 0 takes 100 coins from its host at the start.
CS_ROOM_MAKE_REQ MakeReq(int bet, int seats) {
    CS_ROOM_MAKE_REQ r;
    r.iBetMoney = bet;
    r.byMaxPlayer = static_cast<std::uint8_t>(seats);
    r.byMyColor = 1;
    return r;
}

CS_ROOM_JOIN_REQ JoinReq(std::int32_t number) {
    CS_ROOM_JOIN_REQ r;
    r.iRoomNumber = number;
    return r;
}

class Rooms : public testing::Test {
protected:
    // Users 1 to 8 have coins for either stake, so a test about too little money has to lower a
    // balance itself. The fixed seed 42 keeps runs alike.
    Rooms() : service(MatchSettings{}, Bets(), bank, 42) {
        for (int uid = 1; uid <= 8; ++uid) bank.balances[uid] = {1000, 10};
    }

    // Searches only the log. Messages still in the service's outbox are not found until Drain or
    // PlayOut has taken them.
    template <class T>
    std::vector<T> To(std::int32_t uid) {
        std::vector<T> out;
        for (const UserMessage& m : log)
            if (m.uid == uid)
                if (const auto* x = std::get_if<T>(&m.message)) out.push_back(*x);
        return out;
    }
    // Gives -1 when the user got no such answer, so that a missing answer is not taken for
    // success, which is 0.
    template <class T>
    std::int16_t LastCode(std::int32_t uid) {
        const auto all = To<T>(uid);
        return all.empty() ? std::int16_t{-1} : all.back().sErrorCode;
    }
    void Drain() {
        for (UserMessage& m : service.TakeOutbox()) log.push_back(std::move(m));
    }

    // People answer as clients do until the match ends; the clock jumps to each deadline.
    void PlayOut(std::set<std::int32_t> silent = {}) {
        // The limit only stops a match that makes no progress. A normal run leaves through the
        // return below, once the outbox is empty and no deadline is pending.
        for (int guard = 0; guard < 200000; ++guard) {
            std::vector<UserMessage> out = service.TakeOutbox();
            if (out.empty()) {
                const auto next = service.NextDeadline();
                if (!next) return;
                // The deadline may already lie behind the clock when a test has moved it on, and
                // the clock must not run backwards.
                now = std::max(now, *next);
                service.Tick(now);
                continue;
            }
            // Walks over a batch already taken from the service. The calls below fill the outbox
            // again, and those messages are handled in the next round.
            for (const UserMessage& m : out) {
                log.push_back(m);
                // A silent user's messages are still logged above; they are just not answered, so
                // the server has to play that seat when its time is up.
                if (silent.contains(m.uid)) continue;
                // Looked up afresh for each message, because an answer given earlier in this batch
                // may have ended the match. A user without a match gets seat -1, which equals no
                // player order.
                const OnlineMatch* match = service.MatchOf(m.uid);
                const int seat = match ? match->SeatOfUid(m.uid) : -1;
                if (const auto* ready = std::get_if<SC_GAME_TURN_DICE_READY>(&m.message)) {
                    if (ready->byPlayerOrder == seat) service.Roll(m.uid, 1, now);
                } else if (const auto* offer = std::get_if<SC_GAME_SELECT_MARKER>(&m.message)) {
                    if (offer->byPlayerOrder != seat) continue;
                    // Takes the first token that may be moved, which keeps the run the same each
                    // time.
                    for (const MARKER_INFO& mi : offer->lstMarkers)
                        if (mi.enableSelect) {
                            service.SelectMarker(m.uid, mi.byMarkerIndex, now);
                            break;
                        }
                } else if (const auto* fin = std::get_if<SC_GAME_TURN_FINISH>(&m.message)) {
                    // Everyone acknowledges a finished turn, not only the player whose turn it
                    // was, and sends back the check code that came with it.
                    service.TurnNext(m.uid, fin->byPlayerOrder, fin->iCheckCode, now);
                } else if (std::holds_alternative<SC_ROOM_GAME_START>(m.message)) {
                    // Works only if the start message is still in the outbox. After an earlier
                    // Drain the test has to call LoadFinished itself or let the load wait run out.
                    service.LoadFinished(m.uid, now);
                }
            }
        }
        ADD_FAILURE() << "the match never ended";
    }

    // Has to stand before service: members are built in the order they are declared, and the
    // service's constructor is given the bank.
    MemoryBank bank;
    RoomService service;
    std::vector<UserMessage> log;
    std::int64_t now = 0;
};

}  // namespace

TEST_F(Rooms, StrangersWithTheSameStakeSeatsAndModeShareARoomThatStartsWhenFull) {
    service.MatchRequest(User(1), MatchReq(1, 2), now);
    // User 2 asks for colour 3 while user 1 left the colour at 0. Colour is no reason to open
    // another room.
    service.MatchRequest(User(2), MatchReq(1, 2, 0, 3), now);
    Drain();
    EXPECT_EQ(LastCode<SC_ROOM_MATCH_RES>(1), 0);
    EXPECT_EQ(LastCode<SC_ROOM_MATCH_RES>(2), 0);
    ASSERT_EQ(service.RoomOf(1), service.RoomOf(2));
    // Every change of the room is reported to every member.
    const auto info1 = To<SC_ROOM_INFO_SND>(1);
    // One report for user 1's own arrival and one for user 2's. The second must list both of them.
    ASSERT_EQ(info1.size(), 2u);
    EXPECT_EQ(info1[1].lstPlayers.size(), 2u);
    EXPECT_EQ(info1[1].iBetIndex, 1);
    ASSERT_EQ(info1[1].lstRewards.size(), 1u);
    EXPECT_EQ(info1[1].lstRewards[0].iRewardGameMoney, 950);
    const auto start = To<SC_ROOM_GAME_START>(2);
    ASSERT_EQ(start.size(), 1u);
    // A match between strangers has type 2; the one started from a friend room further down has
    // type 3.
    EXPECT_EQ(start[0].byGameType, 2);
    ASSERT_EQ(start[0].zoneInfoList.size(), 2u);
    EXPECT_EQ(start[0].zoneInfoList[1].byZoneIndex, 3);
    // Stakes were taken at the start, in one transaction for the room.
    EXPECT_EQ(bank.balances[1].coins, 500);
    // 1000 coins less the stake of 500. Nothing was taken while the players were only waiting.
    EXPECT_EQ(bank.balances[2].coins, 500);
    ASSERT_FALSE(To<SC_USER_MONEY_INFO>(1).empty());
    EXPECT_EQ(To<SC_USER_MONEY_INFO>(1).back().iGameMoney, 500);
}

TEST_F(Rooms, DifferentStakesSeatsOrModesWaitInDifferentRooms) {
    service.MatchRequest(User(1), MatchReq(0, 2), now);
    service.MatchRequest(User(2), MatchReq(1, 2), now);
    service.MatchRequest(User(3), MatchReq(0, 4), now);
    // Users 2, 3 and 4 each differ from user 1 in a single thing, stake, seats or mode, so any one
    // of them is enough to keep people apart.
    service.MatchRequest(User(4), MatchReq(0, 2, 1), now);
    std::set<std::int32_t> rooms;
    for (int uid = 1; uid <= 4; ++uid) rooms.insert(*service.RoomOf(uid));
    EXPECT_EQ(rooms.size(), 4u);
}

struct MatchErrorCase {
    const char* name;
    CS_ROOM_MATCH_REQ req;
    // The balance given to user 1 before the request. It must be unchanged afterwards, since a
    // refusal takes nothing.
    std::int32_t coins;
    MatchError want;
};

class MatchRequestErrors : public Rooms, public testing::WithParamInterface<MatchErrorCase> {};

TEST_P(MatchRequestErrors, AreAnsweredAndSeatNobody) {
    const MatchErrorCase& c = GetParam();
    bank.balances[1].coins = c.coins;
    service.MatchRequest(User(1), c.req, now);
    Drain();
    EXPECT_EQ(LastCode<SC_ROOM_MATCH_RES>(1), Code(c.want)) << c.name;
    EXPECT_FALSE(service.RoomOf(1));
    EXPECT_EQ(bank.balances[1].coins, c.coins);
}

// The first case is one coin short: 499 against a stake of 500. The others have enough money, so
// their refusal can only come from the value named in the case.
INSTANTIATE_TEST_SUITE_P(
    Kinds, MatchRequestErrors,
    testing::Values(MatchErrorCase{"stake above the balance", MatchReq(1, 2), 499, MatchError::LowMoney},
                    MatchErrorCase{"no such stake row", MatchReq(7, 2), 1000, MatchError::BadBetIndex},
                    MatchErrorCase{"three seats", MatchReq(0, 3), 1000, MatchError::BadSeatCount},
                    MatchErrorCase{"an unknown mode", MatchReq(0, 2, 5), 1000, MatchError::BadGameMode}));

TEST_F(Rooms, ASecondRequestFromASeatedUserIsRefused) {
    service.MatchRequest(User(1), MatchReq(0, 4), now);
    service.MatchRequest(User(1), MatchReq(0, 4), now);
    service.MakeRequest(User(1), MakeReq(0, 4), now);
    Drain();
    EXPECT_EQ(LastCode<SC_ROOM_MATCH_RES>(1), Code(MatchError::AlreadyInRoom));
    EXPECT_EQ(LastCode<SC_ROOM_MAKE_RES>(1), Code(MatchError::AlreadyInRoom));
    // The answers alone would not show a room opened by mistake, so the rooms are counted: only
    // the first request made one.
    EXPECT_EQ(service.RoomCount(), 1u);
}

TEST_F(Rooms, LeavingTheWaitingRoomTellsTheOthers) {
    service.MatchRequest(User(1), MatchReq(0, 4), now);
    service.MatchRequest(User(2), MatchReq(0, 4), now);
    service.ExitRequest(1, now);
    // The second exit finds the user in no room and is answered with an error, while the first
    // answer stays a success.
    service.ExitRequest(1, now);
    Drain();
    const auto exits = To<SC_ROOM_MATCH_EXIT_RES>(1);
    ASSERT_EQ(exits.size(), 2u);
    EXPECT_EQ(exits[0].sErrorCode, 0);
    EXPECT_EQ(exits[1].sErrorCode, Code(MatchError::NotInRoom));
    EXPECT_EQ(To<SC_ROOM_INFO_SND>(2).back().lstPlayers.size(), 1u);
}

// --- friend rooms -------------------------------------------------------------------------

TEST_F(Rooms, AFriendRoomIsMadeJoinedByNumberAndStartedByItsHost) {
    service.MakeRequest(User(1), MakeReq(0, 4), now);
    Drain();
    ASSERT_EQ(LastCode<SC_ROOM_MAKE_RES>(1), 0);
    const std::int32_t number = To<SC_ROOM_INFO_SND>(1).back().iRoomNumber;
    EXPECT_EQ(To<SC_ROOM_INFO_SND>(1).back().iHostUid, 1);
    EXPECT_GE(number, 100000);

    service.JoinRequest(User(2), JoinReq(number), now);
    service.StartRequest(2, now);  // not the host: the guest's popup closes, so the guest is out
    Drain();
    EXPECT_EQ(LastCode<SC_ROOM_JOIN_RES>(2), 0);
    EXPECT_EQ(To<SC_ROOM_GAME_START_ERR>(2).back().sErrorCode, Code(MatchError::NotHost));
    EXPECT_FALSE(service.RoomOf(2));
    EXPECT_EQ(To<SC_ROOM_INFO_SND>(1).back().lstPlayers.size(), 1u);
    service.JoinRequest(User(2), JoinReq(number), now);
    Drain();
    EXPECT_EQ(LastCode<SC_ROOM_JOIN_RES>(2), 0);
    EXPECT_EQ(To<SC_ROOM_INFO_SND>(1).back().lstPlayers.size(), 2u);

    // No bots ever sit in a friend room, however long it waits.
    now += 10 * MatchSettings{}.botFillMs;
    service.Tick(now);
    Drain();
    EXPECT_EQ(To<SC_ROOM_INFO_SND>(1).back().lstPlayers.size(), 2u);
    EXPECT_FALSE(service.MatchOf(1));

    service.StartRequest(1, now);
    Drain();
    const auto start = To<SC_ROOM_GAME_START>(2);
    ASSERT_EQ(start.size(), 1u);
    EXPECT_EQ(start[0].byGameType, 3);
    EXPECT_EQ(start[0].iRoomNumber, number);
    EXPECT_EQ(bank.balances[1].coins, 900);
    PlayOut();
    EXPECT_FALSE(service.RoomOf(1));
    EXPECT_EQ(bank.paid.size(), 2u);
}

// The client closes its room popups on a refused start, so the room closes for everyone in it.
TEST_F(Rooms, AHostsRefusedStartClosesTheFriendRoomForEveryone) {
    service.MakeRequest(User(1), MakeReq(0, 4), now);
    service.StartRequest(1, now);  // alone
    Drain();
    EXPECT_EQ(To<SC_ROOM_GAME_START_ERR>(1).back().sErrorCode, Code(MatchError::TooFewPlayers));
    EXPECT_FALSE(service.RoomOf(1));
    EXPECT_EQ(service.RoomCount(), 0u);

    // A guest who cannot pay any more: both hear the refusal and both are free again.
    service.MakeRequest(User(1), MakeReq(0, 4), now);
    service.JoinRequest(User(2), JoinReq(*service.RoomOf(1)), now);
    bank.balances[2].coins = 10;
    service.StartRequest(1, now);
    Drain();
    EXPECT_EQ(To<SC_ROOM_GAME_START_ERR>(1).back().sErrorCode, Code(MatchError::StakeFailed));
    EXPECT_EQ(To<SC_ROOM_GAME_START_ERR>(2).back().sErrorCode, Code(MatchError::StakeFailed));
    EXPECT_FALSE(service.RoomOf(1));
    EXPECT_FALSE(service.RoomOf(2));
    EXPECT_EQ(bank.balances[1].coins, 1000);
    service.MakeRequest(User(1), MakeReq(0, 4), now);
    Drain();
    EXPECT_EQ(LastCode<SC_ROOM_MAKE_RES>(1), 0);
}

struct JoinErrorCase {
    const char* name;
    std::function<std::int32_t(RoomService&, std::int64_t)> setUp;  // returns the number to join
    MatchError want;
};

class JoinErrors : public Rooms, public testing::WithParamInterface<JoinErrorCase> {};

TEST_P(JoinErrors, AreAnsweredAndSeatNobody) {
    const JoinErrorCase& c = GetParam();
    const std::int32_t number = c.setUp(service, now);
    Drain();
    // Clears away the answers to the set-up, so that the code read below belongs to the request
    // under test.
    log.clear();
    service.JoinRequest(User(8), JoinReq(number), now);
    Drain();
    EXPECT_EQ(LastCode<SC_ROOM_JOIN_RES>(8), Code(c.want)) << c.name;
    // In the excepted case user 8 was seated by the set-up and rightly stays in that other room.
    if (c.want != MatchError::AlreadyInRoom) {
        EXPECT_FALSE(service.RoomOf(8));
    }
}

namespace {

// User 1 makes the room and becomes its host, then the joiners enter in order. RoomOf is read
// without a check, so user 1 must be free and able to pay. The answers are left in the outbox for
// the caller to drain.
std::int32_t FriendRoom(RoomService& s, std::int64_t now, std::vector<std::int32_t> joiners, int seats = 4) {
    s.MakeRequest(User(1), MakeReq(0, seats), now);
    const std::int32_t number = *s.RoomOf(1);
    for (std::int32_t u : joiners) s.JoinRequest(User(u), JoinReq(number), now);
    return number;
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(
    Kinds, JoinErrors,
    testing::Values(JoinErrorCase{"no such room", [](RoomService&, std::int64_t) { return 123; },
                                  MatchError::RoomNotFound},
                    JoinErrorCase{"a public room's number",
                                  [](RoomService& s, std::int64_t now) {
                                      // A public room has a number too, but it cannot be entered
                                      // by that number. The answer is the same as for a room that
                                      // does not exist.
                                      s.MatchRequest(User(1), MatchReq(0, 4), now);
                                      return *s.RoomOf(1);
                                  },
                                  MatchError::RoomNotFound},
                    JoinErrorCase{"a full room",
                                  [](RoomService& s, std::int64_t now) { return FriendRoom(s, now, {2}, 2); },
                                  MatchError::RoomFull},
                    JoinErrorCase{"a started room",
                                  [](RoomService& s, std::int64_t now) {
                                      // Only two of the four seats are taken, so the refusal comes
                                      // from the start and not from a full room.
                                      const std::int32_t n = FriendRoom(s, now, {2});
                                      s.StartRequest(1, now);
                                      return n;
                                  },
                                  MatchError::RoomStarted},
                    JoinErrorCase{"a user already in a room",
                                  [](RoomService& s, std::int64_t now) {
                                      // User 8 already waits in a public room. The friend room has
                                      // free seats, so the seat user 8 already holds is the only
                                      // thing in the way.
                                      s.MatchRequest(User(8), MatchReq(0, 4), now);
                                      return FriendRoom(s, now, {});
                                  },
                                  MatchError::AlreadyInRoom}));

TEST_F(Rooms, AJoinerWhoseCoinsAreBelowTheStakeIsRefused) {
    const std::int32_t number = FriendRoom(service, now, {}, 4);
    // One coin less than the stake of 100 in row 0.
    bank.balances[8] = {99, 0};
    service.JoinRequest(User(8), JoinReq(number), now);
    Drain();
    EXPECT_EQ(LastCode<SC_ROOM_JOIN_RES>(8), Code(MatchError::LowMoney));
}

TEST_F(Rooms, AStakeThatCannotBeTakenStartsNothingAndTakesNothing) {
    const std::int32_t number = FriendRoom(service, now, {2});
    (void)number;
    bank.balances[2].coins = 50;  // spent elsewhere after joining
    service.StartRequest(1, now);
    Drain();
    EXPECT_EQ(To<SC_ROOM_GAME_START_ERR>(1).back().sErrorCode, Code(MatchError::StakeFailed));
    // User 1 could have paid, yet keeps the full 1000. The stakes of a room are taken together or
    // not at all.
    EXPECT_EQ(bank.balances[1].coins, 1000);
    EXPECT_EQ(bank.balances[2].coins, 50);
    EXPECT_FALSE(service.MatchOf(1));
}

// --- bots, drops and rejoins --------------------------------------------------------------

// The fill is due a fixed time after the room opened: people arriving, a repeated request and a
// leave-and-return while it waits never push it back.
TEST_F(Rooms, ThePublicRoomsFillIsDueFromItsOpeningWhateverHappensWhileItWaits) {
    const std::int64_t fill = MatchSettings{}.botFillMs;
    service.MatchRequest(User(1), MatchReq(0, 4), now);
    const std::int64_t due = now + fill;
    now += fill / 4;
    service.MatchRequest(User(2), MatchReq(0, 4), now);
    service.MatchRequest(User(2), MatchReq(0, 4), now);  // asked again: refused, nothing moves
    now += fill / 4;
    service.MatchRequest(User(3), MatchReq(0, 4), now);
    service.ExitRequest(3, now);
    service.MatchRequest(User(3), MatchReq(0, 4), now);
    Drain();
    EXPECT_EQ(LastCode<SC_ROOM_MATCH_RES>(2), Code(MatchError::AlreadyInRoom));
    ASSERT_EQ(service.RoomOf(1), service.RoomOf(3));
    // Half of the wait has gone by with arrivals, a refusal and a return, and the deadline is
    // still the one set when user 1 opened the room.
    EXPECT_EQ(service.NextDeadline(), due);
    // One millisecond early must still do nothing, which pins the fill to the exact moment.
    now = due - 1;
    service.Tick(now);
    EXPECT_FALSE(service.MatchOf(1));
    now = due;
    service.Tick(now);
    Drain();
    ASSERT_TRUE(service.MatchOf(1));
    // Three people and one bot make up the four seats.
    EXPECT_EQ(To<SC_ROOM_INFO_SND>(1).back().lstPlayers.size(), 4u);
    EXPECT_EQ(To<SC_ROOM_GAME_START>(3).size(), 1u);
}

TEST_F(Rooms, APublicRoomWithoutPeopleInTimeIsFilledWithBotsAndPlaysToTheEnd) {
    service.MatchRequest(User(1), MatchReq(0, 4), now);
    Drain();
    now += MatchSettings{}.botFillMs - 1;
    service.Tick(now);
    EXPECT_FALSE(service.MatchOf(1));
    now += 1;
    service.Tick(now);
    Drain();
    const auto info = To<SC_ROOM_INFO_SND>(1).back();
    ASSERT_EQ(info.lstPlayers.size(), 4u);
    std::set<std::string> names;
    // Begins at 1 because entry 0 is the person who opened the room. Bots are told from people by
    // uids that start at BotUidBase.
    for (std::size_t k = 1; k < 4; ++k) {
        EXPECT_GE(info.lstPlayers[k].iUid, BotUidBase);
        EXPECT_FALSE(info.lstPlayers[k].szNickname.empty());
        EXPECT_FALSE(info.lstPlayers[k].szNationCode.empty());
        names.insert(info.lstPlayers[k].szNickname);
    }
    // The set drops duplicates, so three entries prove that no two bots share a nickname.
    EXPECT_EQ(names.size(), 3u);
    ASSERT_EQ(To<SC_ROOM_GAME_START>(1).size(), 1u);
    // Reported by hand, since the Drain above already took the start message that PlayOut would
    // have answered.
    service.LoadFinished(1, now);
    PlayOut();
    EXPECT_EQ(To<SC_GAME_OVER>(1).size(), 1u);
    // Only the person staked and was paid.
    ASSERT_EQ(bank.paid.size(), 1u);
    EXPECT_EQ(bank.paid[0].uid, 1);
    EXPECT_EQ(service.RoomCount(), 0u);
}

TEST_F(Rooms, ADroppedPlayerHearsOfTheMatchAtSignInAndPlaysItToTheEnd) {
    service.MatchRequest(User(1), MatchReq(0, 2), now);
    service.MatchRequest(User(2), MatchReq(0, 2), now);
    service.LoadFinished(1, now);
    service.LoadFinished(2, now);
    service.Dropped(2, now);
    // The server plays seat 1 for a while.
    for (int i = 0; i < 40; ++i) {
        std::vector<UserMessage> out = service.TakeOutbox();
        if (out.empty()) {
            const auto next = service.NextDeadline();
            ASSERT_TRUE(next);
            now = *next;
            service.Tick(now);
            continue;
        }
        for (const UserMessage& m : out) {
            log.push_back(m);
            // Only user 1 answers. Messages for user 2 are logged and left alone, as for a client
            // that is gone.
            if (m.uid != 1) continue;
            if (const auto* ready = std::get_if<SC_GAME_TURN_DICE_READY>(&m.message);
                ready && ready->byPlayerOrder == 0)
                service.Roll(1, 1, now);
            if (const auto* offer = std::get_if<SC_GAME_SELECT_MARKER>(&m.message);
                offer && offer->byPlayerOrder == 0)
                for (const MARKER_INFO& mi : offer->lstMarkers)
                    if (mi.enableSelect) {
                        service.SelectMarker(1, mi.byMarkerIndex, now);
                        break;
                    }
            if (const auto* fin = std::get_if<SC_GAME_TURN_FINISH>(&m.message))
                service.TurnNext(1, fin->byPlayerOrder, fin->iCheckCode, now);
        }
    }
    ASSERT_TRUE(service.MatchOf(2));
    // Being played by the server after a drop costs no wait points, unlike a time-out of a
    // connected player.
    EXPECT_EQ(service.MatchOf(2)->WaitPoints(1), MatchSettings{}.waitPoints);
    // Signing in brings the short notice that a match is running, and the request after it brings
    // the whole state of the board. Each must arrive exactly once.
    service.SignedIn(2);
    service.PlayInfoRequest(2);
    Drain();
    const auto rejoin = To<SC_ROOM_REJOIN_INFO>(2);
    ASSERT_EQ(rejoin.size(), 1u);
    EXPECT_EQ(rejoin[0].iRoomNumber, *service.RoomOf(2));
    const auto play = To<SC_ROOM_PLAY_INFO>(2);
    ASSERT_EQ(play.size(), 1u);
    EXPECT_EQ(play[0].lstMarkerInfo.size(), 8u);
    service.LoadFinished(2, now);
    PlayOut();
    EXPECT_EQ(To<SC_GAME_OVER>(2).size(), 1u);
    EXPECT_EQ(To<SC_GAME_PLAYER_GIVEUP>(1).size(), 0u);
}

TEST_F(Rooms, MatchRequestsFromOutsideAMatchAreRefused) {
    service.Roll(5, 1, now);
    service.SelectMarker(5, 11, now);
    CS_ROOM_CHAT chat;
    service.Chat(5, chat);
    Drain();
    // Roll and Chat are refused with the general error message and SelectMarker with its own type,
    // which makes two of the one and one of the other.
    EXPECT_EQ(To<SC_PACK_ERROR_CODE>(5).size(), 2u);
    ASSERT_EQ(To<SC_GAME_SELECT_MARKER_ERR>(5).size(), 1u);
    EXPECT_EQ(To<SC_GAME_SELECT_MARKER_ERR>(5)[0].eErrorCode, Code(MatchError::NotInMatch));
}

TEST(BetTable, ReadsTheShippedStakeTable) {
    std::string error;
    const BetTable t =
        BetTable::Load(std::string(DORVANI_SOURCE_DIR) + "/assets/Table/Table_BetMoney.csv", error);
    // Stops here if the table could not be read, since the rows are dereferenced further down.
    ASSERT_TRUE(error.empty()) << error;
    // Row 11 is there and row 12 is not, so a change in the length of the shipped table shows up
    // here.
    ASSERT_TRUE(t.Row(11));
    EXPECT_FALSE(t.Row(12));
    EXPECT_EQ(t.Row(0)->betMoney, 100);
    const auto four = BetTable::Rewards(*t.Row(0), 4);
    // With four seats only the first two places win something, and in row 0 the second place gets
    // 95.
    ASSERT_EQ(four.size(), 2u);
    EXPECT_EQ(four[1].iRewardGameMoney, 95);
}

// Prizes never exceed the stakes of the seats taken: three seats win three quarters of the four-
// seat prizes, and a table row that promises more than the stakes is cut down to them.
TEST(BetTable, PrizesAreForTheSeatsTakenAndNeverAboveTheirStakes) {
    struct Case {
        BetRow row;
        int seats;
        std::vector<std::int32_t> prizes;
    };
    const BetRow shipped{.index = 0, .betMoney = 100, .reward41 = 285, .reward42 = 95, .reward21 = 190};
    const BetRow greedy{.index = 0, .betMoney = 100, .reward41 = 600, .reward42 = 200, .reward21 = 400};
    for (const Case& c : {Case{shipped, 2, {190}}, Case{shipped, 3, {213, 71}}, Case{shipped, 4, {285, 95}},
                          Case{greedy, 2, {200}}, Case{greedy, 3, {225, 75}}, Case{greedy, 4, {300, 100}}}) {
        std::vector<std::int32_t> got;
        for (const RANK_REWARD_INFO& r : BetTable::Rewards(c.row, c.seats)) got.push_back(r.iRewardGameMoney);
        EXPECT_EQ(got, c.prizes) << c.seats << " seats, first prize " << c.row.reward41;
    }
}
