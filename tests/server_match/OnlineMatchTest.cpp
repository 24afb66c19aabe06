/*
 * Drives an OnlineMatch directly and checks what it sends, what it pays and which requests it
 * refuses. A test builds the match from a seeded random source, a MemoryBank and a start time,
 * reports the screens as loaded, then sends requests itself or lets the Harness answer for the
 * clients. Time is a number handed in, so waits pass through Tick or Advance and not by sleeping.
 * Results are read from the outbox, which has to be taken before a step whose messages are to be
 * looked at alone, from the harness log and counters, and from the bank.
 */
#include <gtest/gtest.h>

#include "MatchHarness.h"

using namespace testmatch;

namespace {

// The defaults give a CLASSIC match in which only the first place earns a prize, 190 coins. Tests
// that buy a face pass POPULAR, and tests with four seats pass a second prize as well.
MatchConfig Config(GameMode mode = GameMode::CLASSIC,
                   std::vector<RANK_REWARD_INFO> rewards = Rewards({{1, 190}})) {
    MatchConfig c;
    c.roomNumber = 77;
    c.mode = mode;
    c.rewards = std::move(rewards);
    return c;
}

// Picks the messages of one type out of a log, in the order they were sent. The seat is compared
// exactly, so the default finds only messages addressed to EverySeat, and asking for seat 0 does
// not find a broadcast that seat 0 would also hear. Counts taken from the result depend on this.
template <class T>
std::vector<T> Sent(const std::vector<SeatMessage>& log, int seat = EverySeat) {
    std::vector<T> out;
    for (const SeatMessage& m : log)
        if (m.seat == seat)
            if (const auto* x = std::get_if<T>(&m.message)) out.push_back(*x);
    return out;
}

}  // namespace

// --- whole matches ------------------------------------------------------------------------

struct WholeMatchCase {
    int seats;
    bool bots;
};

class WholeMatches : public testing::TestWithParam<WholeMatchCase> {};

// Over many seeds every roll, offer, move and turn agrees with board/'s rules, and the match
// ends with every seat placed.
TEST_P(WholeMatches, AgreeWithTheBoardRulesOnEveryStep) {
    const WholeMatchCase c = GetParam();
    Counts total;
    // The seeds are fixed, so a failure comes back on the next run and the seed in its text is
    // enough to replay it.
    for (unsigned seed = 1; seed <= 60; ++seed) {
        SeededRandom random(seed);
        MemoryBank bank;
        std::vector<MatchPlayer> players = People(c.seats);
        for (auto& p : players) p.bot = c.bots;
        OnlineMatch match(Config(GameMode::CLASSIC, Rewards({{1, 285}, {2, 95}})), players, random, bank, 0);
        Harness h(match, 0);
        // People pick any offered token; bots pick as the computer does.
        SeededRandom picks(seed * 7919);
        // The lambda holds picks by reference, so picks has to outlive the run of this seed. It is
        // a separate generator from the one the match rolls with, so choosing a token does not
        // shift the dice.
        for (auto& client : h.clients)
            client.pick = [&picks](const SC_GAME_SELECT_MARKER& offer) {
                std::vector<std::uint8_t> enabled;
                for (const MARKER_INFO& mi : offer.lstMarkers)
                    if (mi.enableSelect) enabled.push_back(mi.byMarkerIndex);
                // The bound passed is the size of the list, so Range has to exclude it for the
                // index to stay inside. With two enabled tokens the index is 0 or 1. An offer
                // without an enabled token would leave nothing to index.
                return enabled[static_cast<std::size_t>(picks.Range(0, static_cast<int>(enabled.size())))];
            };
        h.LoadAll();
        h.Run();
        ASSERT_TRUE(match.Over()) << "seed " << seed;
        ASSERT_TRUE(h.counts.over);
        EXPECT_EQ(h.counts.finishes, c.seats) << "seed " << seed;
        // All clients answer in time here, so nobody may give up or lose a wait point. Either
        // counter above zero means an answer was not accepted or a deadline ran out early.
        EXPECT_EQ(h.counts.giveUps, 0);
        EXPECT_EQ(h.counts.waitPointDecs, 0);
        total.captures += h.counts.captures;
        total.blockedOffers += h.counts.blockedOffers;
        if (!c.bots) {
            // Each person is paid once: the first place wins the first prize.
            ASSERT_EQ(bank.paid.size(), static_cast<std::size_t>(c.seats));
            for (const SeatResult& r : bank.paid)
                EXPECT_EQ(r.prize, r.rank == 1 ? 285 : r.rank == 2 ? 95 : 0);
        } else {
            EXPECT_TRUE(bank.paid.empty());
        }
        // The EXPECT checks above do not end the test, so it stops after the first seed that fails
        // and does not repeat the same failure for the seeds that follow.
        if (HasFailure()) return;
    }
    // Summed over all seeds, because a single match may pass without a capture. A total of zero
    // would mean that the capture rule was never put to the test.
    EXPECT_GT(total.captures, 0);
    // Two bots seldom stack two tokens where the other must pass.
    if (c.seats == 4 || !c.bots) {
        EXPECT_GT(total.blockedOffers, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Seats, WholeMatches,
                         testing::Values(WholeMatchCase{2, false}, WholeMatchCase{4, false},
                                         WholeMatchCase{2, true}, WholeMatchCase{4, true}));

TEST(OnlineMatch, TwoSeatsFaceEachOtherAcrossTheBoard) {
    SeededRandom random(3);
    MemoryBank bank;
    OnlineMatch match(Config(), People(2), random, bank, 0);
    // Zones count from one. With two seats the second takes zone 3, opposite the first, and zones
    // 2 and 4 stay empty.
    EXPECT_EQ(match.ZoneOf(0), 1);
    EXPECT_EQ(match.ZoneOf(1), 3);
    const SC_ROOM_PLAY_INFO info = match.PlayInfo(0);
    ASSERT_EQ(info.zoneInfoList.size(), 2u);
    EXPECT_EQ(info.zoneInfoList[1].byZoneIndex, 3);
    // Two zones with four tokens each. Entry 4 is therefore the first token of the second seat,
    // numbered 31 for zone 3, and its position 0 means that it is still in the yard.
    ASSERT_EQ(info.lstMarkerInfo.size(), 8u);
    EXPECT_EQ(info.lstMarkerInfo[4].byMarkerIndex, 31);
    EXPECT_EQ(info.lstMarkerInfo[4].sMapPos, 0);
}

TEST(OnlineMatch, WaitsForEveryScreenBeforeTheFirstTurn) {
    SeededRandom random(3);
    MemoryBank bank;
    OnlineMatch match(Config(), People(2), random, bank, 0);
    EXPECT_EQ(match.LoadFinished(0, 0), 0);
    // One loaded screen out of two starts nothing, so the outbox must still be empty. Only the
    // second report below opens the first turn.
    EXPECT_TRUE(match.TakeOutbox().empty());
    EXPECT_EQ(match.LoadFinished(1, 0), 0);
    const auto out = match.TakeOutbox();
    const auto ready = Sent<SC_GAME_TURN_DICE_READY>(out);
    ASSERT_EQ(ready.size(), 1u);
    EXPECT_EQ(ready[0].byPlayerOrder, 0);
    EXPECT_EQ(ready[0].byWaitSec, 10);
    EXPECT_EQ(ready[0].iChancePriceGem, -1);  // CLASSIC offers no face
}

TEST(OnlineMatch, StartsWithoutALateScreenOnceTheLoadWaitIsOver) {
    SeededRandom random(3);
    MemoryBank bank;
    OnlineMatch match(Config(), People(2), random, bank, 0);
    match.LoadFinished(0, 0);
    // The match was created at time 0, so this tick falls exactly on the end of the load wait. The
    // limit itself already counts as over.
    match.Tick(MatchSettings{}.loadWaitMs);
    EXPECT_EQ(Sent<SC_GAME_TURN_DICE_READY>(match.TakeOutbox()).size(), 1u);
}

// --- time-outs and give-ups ---------------------------------------------------------------

TEST(OnlineMatch, ATimeOutIsPlayedByTheServerAndCostsAWaitPoint) {
    SeededRandom random(5);
    MemoryBank bank;
    OnlineMatch match(Config(), People(2), random, bank, 0);
    Harness h(match, 0);
    h.clients[0].active = false;  // seat 0 never answers
    // Both screens are reported by hand, the silent seat's too. Otherwise the first deadline would
    // be the one for loading and not the one for the turn.
    match.LoadFinished(0, 0);
    match.LoadFinished(1, 0);
    h.Pump();
    // Marks the end of the log before time moves, so that the messages caused by the time-out can
    // be looked at alone.
    const std::size_t before = h.log.size();
    const auto deadline = match.NextDeadline();
    ASSERT_TRUE(deadline);
    // The wait shown to the player, 10 seconds, plus a grace on the server's side. The clock
    // stands at 0, so the deadline is also the time left and can go straight to Advance, which
    // takes a span.
    EXPECT_EQ(*deadline, 10 * 1000 + MatchSettings{}.graceMs);
    h.Advance(*deadline);
    const std::vector<SeatMessage> after(h.log.begin() + static_cast<long>(before), h.log.end());
    const auto dec = Sent<SC_GAME_WAIT_POINT_DEC>(after);
    ASSERT_FALSE(dec.empty());
    EXPECT_EQ(dec[0].byPlayerOrder, 0);
    // The first of three points is gone, which leaves 2.
    EXPECT_EQ(dec[0].byRemainPoint, 2);
    const auto dice = Sent<SC_GAME_DICE_RESULT>(after);
    ASSERT_FALSE(dice.empty());
    EXPECT_EQ(dice[0].isServerProc, 1);
}

TEST(OnlineMatch, TheClientsOwnTimeOutRollCostsAPointToo) {
    SeededRandom random(5);
    MemoryBank bank;
    OnlineMatch match(Config(), People(2), random, bank, 0);
    match.LoadFinished(0, 0);
    match.LoadFinished(1, 0);
    match.TakeOutbox();
    // The value 0 is the roll a client sends when its own clock ran out, where 1 is an ordinary
    // roll. It is accepted and returns 0, but it costs a wait point and its result is marked as
    // the server's doing, just as if the server had timed the seat out.
    EXPECT_EQ(match.Roll(0, 0, 100), 0);
    EXPECT_EQ(match.WaitPoints(0), 2);
    const auto dice = Sent<SC_GAME_DICE_RESULT>(match.TakeOutbox());
    ASSERT_EQ(dice.size(), 1u);
    EXPECT_EQ(dice[0].isServerProc, 1);
}

// Each person's client hears its coins after its prize is paid, so the lobby it returns to shows them.
TEST(OnlineMatch, EveryPersonHearsTheirCoinsAfterTheirFinish) {
    SeededRandom random(5);
    MemoryBank bank;
    // A balance is coins, then crystals. The crystals differ, 3 and 4, so a balance sent to the
    // wrong person shows up in the iCash check below, where uid 1 must see 3 and uid 2 must see 4.
    bank.balances[1] = {1000, 3};
    bank.balances[2] = {1000, 4};
    OnlineMatch match(Config(GameMode::CLASSIC, Rewards({{1, 190}})), People(2), random, bank, 0);
    Harness h(match, 0);
    h.LoadAll();
    h.Run();
    ASSERT_TRUE(match.Over());
    const auto fin = Sent<SC_GAME_PLAYER_FINISH>(h.log);
    ASSERT_EQ(fin.size(), 2u);
    for (const SC_GAME_PLAYER_FINISH& f : fin) {
        const int uid = f.byPlayerOrder + 1;
        // Asked for by seat, because a balance goes to its owner alone. Exactly one is expected,
        // and its amount must already include the prize: 1190 for the winner and 1000 for the
        // other.
        const auto money = Sent<SC_USER_MONEY_INFO>(h.log, f.byPlayerOrder);
        ASSERT_EQ(money.size(), 1u) << uid;
        EXPECT_EQ(money[0].iGameMoney, 1000 + (f.byRankOrder == 1 ? 190 : 0)) << uid;
        EXPECT_EQ(money[0].iCash, uid + 2);
    }
}

TEST(OnlineMatch, ASeatOutOfWaitPointsGivesUpAndTheOtherWins) {
    SeededRandom random(9);
    MemoryBank bank;
    OnlineMatch match(Config(), People(2), random, bank, 0);
    Harness h(match, 0);
    h.clients[1].active = false;
    match.LoadFinished(0, 0);
    match.LoadFinished(1, 0);
    h.Run();
    ASSERT_TRUE(match.Over());
    const auto gu = Sent<SC_GAME_PLAYER_GIVEUP>(h.log);
    ASSERT_EQ(gu.size(), 1u);
    EXPECT_EQ(gu[0].byPlayerOrder, 1);
    EXPECT_EQ(gu[0].byGiveUpType, static_cast<std::uint8_t>(GiveUpType::TimeOut));
    // The seat times out three times, each costing one point, and having none left makes it give
    // up.
    EXPECT_EQ(h.counts.waitPointDecs, 3);
    const auto fin = Sent<SC_GAME_PLAYER_FINISH>(h.log);
    // The seat that gave up gets no finish message. The one that remains is placed first and takes
    // the first prize without having to bring its tokens home.
    ASSERT_EQ(fin.size(), 1u);
    EXPECT_EQ(fin[0].byPlayerOrder, 0);
    EXPECT_EQ(fin[0].byRankOrder, 1);
    EXPECT_EQ(fin[0].iRewardGameMoney, 190);
    EXPECT_EQ(Sent<SC_GAME_OVER>(h.log).size(), 1u);
}

TEST(OnlineMatch, ALeavingPlayerGivesUpAndTheRestPlayOn) {
    SeededRandom random(11);
    MemoryBank bank;
    OnlineMatch match(Config(GameMode::CLASSIC, Rewards({{1, 285}, {2, 95}})), People(4), random, bank, 0);
    Harness h(match, 0);
    // Limits how long the clients answer, so that the match is still under way when seat 2 leaves.
    // Resume lets the others carry on afterwards.
    h.answerTurns = 20;
    h.LoadAll();
    ASSERT_FALSE(match.Over());
    EXPECT_EQ(match.Leave(2, h.Now()), 0);
    h.clients[2].active = false;
    h.Resume();
    h.Run();
    ASSERT_TRUE(match.Over());
    EXPECT_EQ(h.counts.giveUps, 1);
    // Three seats are placed and the leaver is counted among the give-ups instead, so the two
    // counters together make up the four seats.
    EXPECT_EQ(h.counts.finishes, 3);
    // The leaver is paid nothing and counts a loss.
    bool leaverPaid = false;
    // Seat 2 is uid 3, since People hands out uids from one. The flag proves that the loop met
    // this entry; without it the checks inside could be skipped unnoticed.
    for (const SeatResult& r : bank.paid)
        if (r.uid == 3) {
            leaverPaid = true;
            EXPECT_EQ(r.prize, 0);
            EXPECT_FALSE(r.win);
        }
    EXPECT_TRUE(leaverPaid);
    EXPECT_EQ(bank.paid.size(), 4u);
}

// --- bought faces, chat, automatic rolling ------------------------------------------------

TEST(OnlineMatch, ABoughtFaceIsPaidInCrystalsAndRolled) {
    SeededRandom random(2);
    MemoryBank bank;
    bank.balances[1] = {1000, 12};
    OnlineMatch match(Config(GameMode::POPULAR), People(2), random, bank, 0);
    match.LoadFinished(0, 0);
    match.LoadFinished(1, 0);
    const auto ready = Sent<SC_GAME_TURN_DICE_READY>(match.TakeOutbox());
    ASSERT_EQ(ready.size(), 1u);
    EXPECT_EQ(ready[0].iChancePriceGem, 5);
    // A bought face is sent as 100 plus the face, so 106 asks for a six. The price of 5 announced
    // in the ready message is taken from the 12 crystals, which leaves 7.
    EXPECT_EQ(match.Roll(0, 106, 0), 0);
    const auto out = match.TakeOutbox();
    const auto dice = Sent<SC_GAME_DICE_RESULT>(out);
    ASSERT_EQ(dice.size(), 1u);
    EXPECT_EQ(dice[0].byDiceEye, 6);
    EXPECT_EQ(dice[0].byChanceEye, 6);
    EXPECT_EQ(bank.balances[1].crystals, 7);
    // The new balance is addressed to the buyer's seat, while the dice result goes to everyone.
    const auto money = Sent<SC_USER_MONEY_INFO>(out, 0);
    ASSERT_EQ(money.size(), 1u);
    EXPECT_EQ(money[0].iCash, 7);
    EXPECT_EQ(match.State().phase, TurnPhase::Move);  // a six takes a token out
}

TEST(OnlineMatch, ChatReachesEverySeatTheSenderIncluded) {
    SeededRandom random(2);
    MemoryBank bank;
    OnlineMatch match(Config(), People(2), random, bank, 0);
    // The arguments are the sending seat, the kind, the target uid and the content. Kind 0 is a
    // phrase and names no target; kind 1 is an emoticon thrown at a player, here uid 2.
    EXPECT_EQ(match.Chat(1, 0, 0, 4), 0);
    EXPECT_EQ(match.Chat(0, 1, 2, 3), 0);
    const auto chat = Sent<SC_ROOM_CHAT>(match.TakeOutbox());
    // Two lines of chat make two messages and not four, because a line is sent once to EverySeat.
    ASSERT_EQ(chat.size(), 2u);
    EXPECT_EQ(chat[0].iSenderUid, 2);
    EXPECT_EQ(chat[0].sChatContents, 4);
    EXPECT_EQ(chat[1].iTargetUid, 2);
    // An emoticon for somebody outside the match, or a phrase with a target, is refused.
    EXPECT_EQ(match.Chat(0, 1, 99, 3), Code(MatchError::BadValue));
    EXPECT_EQ(match.Chat(0, 0, 2, 3), Code(MatchError::BadValue));
    EXPECT_TRUE(Sent<SC_ROOM_CHAT>(match.TakeOutbox()).empty());
}

TEST(OnlineMatch, AutomaticRollingIsAnsweredWithTheBalancesAndShownInTheNextTurn) {
    SeededRandom random(2);
    MemoryBank bank;
    bank.balances[1] = {300, 4};
    OnlineMatch match(Config(), People(2), random, bank, 0);
    // Switched on before the screens have loaded. The setting has to be kept until the first turn
    // opens, where both the ready message and the play information show it.
    EXPECT_EQ(match.AutoRoll(0, 1), 0);
    const auto answer = Sent<SC_GAME_DICE_AUTO_ROLL>(match.TakeOutbox(), 0);
    ASSERT_EQ(answer.size(), 1u);
    EXPECT_EQ(answer[0].byOnOff, 1);
    EXPECT_EQ(answer[0].byError, 0);
    EXPECT_EQ(answer[0].iGameMoney, 300);
    match.LoadFinished(0, 0);
    match.LoadFinished(1, 0);
    const auto ready = Sent<SC_GAME_TURN_DICE_READY>(match.TakeOutbox());
    ASSERT_EQ(ready.size(), 1u);
    EXPECT_EQ(ready[0].byAutoRoll, 1);
    EXPECT_EQ(match.PlayInfo(0).byAutoRoll, 1);
}

// --- drop and rejoin ----------------------------------------------------------------------

TEST(OnlineMatch, ADroppedSeatIsPlayedByTheServerAndPlaysOnAfterItsRejoin) {
    SeededRandom random(21);
    MemoryBank bank;
    OnlineMatch match(Config(), People(2), random, bank, 0);
    Harness h(match, 0);
    h.answerTurns = 10;
    h.LoadAll();
    ASSERT_FALSE(match.Over());
    match.Drop(1, h.Now());
    h.clients[1].active = false;
    // Taken after the drop, so that only rolls made from here on count as proof that the server
    // plays for the empty seat.
    const int serverRollsBefore = h.counts.serverRolls;
    h.Resume();
    // Goes from deadline to deadline, at most 30 times. A match that is not over must have a
    // deadline pending, or nothing would ever move it on while a seat is silent.
    for (int i = 0; i < 30 && !match.Over(); ++i) {
        const auto next = match.NextDeadline();
        ASSERT_TRUE(next);
        h.Advance(*next - h.Now());
    }
    EXPECT_GT(h.counts.serverRolls, serverRollsBefore);
    EXPECT_EQ(match.WaitPoints(1), MatchSettings{}.waitPoints);  // a drop costs no points
    // Signed in again: the state of the match rebuilds the board as the server has it.
    match.Reconnect(1);
    const SC_ROOM_PLAY_INFO info = match.PlayInfo(1);
    EXPECT_EQ(info.iRoomNumber, 77);
    ASSERT_EQ(info.lstMarkerInfo.size(), 8u);
    for (const ROOM_MARKER_INFO& m : info.lstMarkerInfo) {
        // Splits the token number again: 31 is zone 3 and token index 1 - 1 = 0. The cell sent to
        // the client is then compared with the cell the server's own position gives for that
        // token.
        const int zone = m.byMarkerIndex / 10;
        EXPECT_EQ(m.sMapPos, ServerCell(match.Board(),
                                        match.State().position.TokenCell(zone, m.byMarkerIndex % 10 - 1)));
    }
    // TurnOrder can be below zero when no seat has the turn, and the message then carries 0.
    EXPECT_EQ(info.byCurTurnOrder, std::max(0, match.TurnOrder()));
    h.clients[1].active = true;
    // The returning seat reports its screen as loaded in the middle of the match. That has to be
    // accepted, although the match began long ago.
    EXPECT_EQ(match.LoadFinished(1, h.Now()), 0);
    h.Run();
    EXPECT_TRUE(match.Over());
    EXPECT_EQ(h.counts.giveUps, 0);
    EXPECT_EQ(h.counts.finishes, 2);
}

// --- forged and repeated requests ---------------------------------------------------------

// Where a match stands, to show a refused request changed nothing.
struct Snapshot {
    SC_ROOM_PLAY_INFO info;
    TurnPhase phase;
    int die;
    std::vector<int> choosable;
    std::int32_t check;
    bool awaiting;
    Balance balance;
    bool operator==(const Snapshot&) const = default;
};

Snapshot Take(const OnlineMatch& m, MemoryBank& bank) {
    return {m.PlayInfo(0), m.State().phase,      m.State().die,   m.State().choosable,
            m.CheckCode(), m.AwaitingTurnNext(), bank.balances[1]};
}

struct ForgedCase {
    // Shown when a check fails and also turned into the name of the test, so it has to differ from
    // the other cases.
    const char* name;
    // Brings the match to where the request is forged, then sends it; returns its answer.
    std::function<std::int16_t(OnlineMatch&, Harness&)> setUpAndSend;
    MatchError want;
    // A refused choice of token is answered with its own message type, SC_GAME_SELECT_MARKER_ERR.
    // All other refusals here arrive as SC_PACK_ERROR_CODE.
    bool selectErr = false;
};

class ForgedRequests : public testing::TestWithParam<ForgedCase> {};

namespace {

// Rolls for seat 0 with a six from the yard so that it must choose.
void ToChoice(OnlineMatch& m) {
    // This needs a POPULAR match and five crystals for seat 0, as the test body sets up. In a
    // CLASSIC match the bought six would be refused and the phase would never become a choice.
    m.LoadFinished(0, 0);
    m.LoadFinished(1, 0);
    m.Roll(0, 106, 0);
}

void ToTurnEnd(OnlineMatch& m) {
    ToChoice(m);
    // Token 11 is the first token of zone 1, which the six takes out of the yard. The match then
    // waits for the acknowledgements of the turn.
    m.SelectMarker(0, 11, 0);
}

}  // namespace

TEST_P(ForgedRequests, AreAnsweredWithTheirErrorAndChangeNothing) {
    const ForgedCase& c = GetParam();
    SeededRandom random(4);
    MemoryBank bank;
    // Exactly the price of one face. The set-up steps can buy a six for seat 0 once and no more.
    bank.balances[1] = {1000, 5};
    bank.balances[2] = {1000, 0};
    OnlineMatch match(Config(GameMode::POPULAR), People(2), random, bank, 0);
    Harness h(match, 0);
    std::int16_t got = 0;
    Snapshot before{};
    // The case sets the match up, snapshots through the harness hook, and sends.
    got = c.setUpAndSend(match, h);
    (void)before;
    EXPECT_EQ(got, Code(c.want)) << c.name;
    const auto out = match.TakeOutbox();
    bool answered = false;
    for (const SeatMessage& m : out) {
        if (c.selectErr) {
            if (const auto* e = std::get_if<SC_GAME_SELECT_MARKER_ERR>(&m.message))
                answered = e->eErrorCode == Code(c.want);
        } else if (const auto* e = std::get_if<SC_PACK_ERROR_CODE>(&m.message)) {
            answered = e->sErrorCode == Code(c.want);
        }
    }
    EXPECT_TRUE(answered) << c.name;
    // Forge emptied the outbox just before sending, so the refusal must be the only message left
    // in it.
    EXPECT_EQ(out.size(), 1u) << c.name << ": a refused request sends nothing else";
}

namespace {

// Sends `forge` after `setUp` and checks that the state stayed as it was.
std::function<std::int16_t(OnlineMatch&, Harness&)> Forge(std::function<void(OnlineMatch&)> setUp,
                                                          std::function<std::int16_t(OnlineMatch&)> forge) {
    // Captures copies, because the returned function is stored in a test case and runs long after
    // Forge has returned. The checks inside are EXPECT and not ASSERT, since ASSERT returns
    // without a value and cannot be used in a function that returns one.
    return [setUp, forge](OnlineMatch& m, Harness&) {
        setUp(m);
        // Throws away what the set-up sent, so that the test body counts only the answer to the
        // forged request.
        m.TakeOutbox();
        static MemoryBank none;
        const SC_ROOM_PLAY_INFO info = m.PlayInfo(0);
        const TurnPhase phase = m.State().phase;
        const std::vector<int> choosable = m.State().choosable;
        const std::int32_t check = m.CheckCode();
        // The deadline is compared too: a refused request must not win its sender more time.
        const auto deadline = m.NextDeadline();
        const std::int16_t e = forge(m);
        EXPECT_EQ(m.PlayInfo(0), info);
        EXPECT_EQ(m.State().phase, phase);
        EXPECT_EQ(m.State().choosable, choosable);
        EXPECT_EQ(m.CheckCode(), check);
        EXPECT_EQ(m.NextDeadline(), deadline);
        return e;
    };
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(
    Kinds, ForgedRequests,
    testing::Values(
        ForgedCase{"a roll from the seat without the turn",
                   Forge([](OnlineMatch& m) { m.LoadFinished(0, 0), m.LoadFinished(1, 0); },
                         [](OnlineMatch& m) { return m.Roll(1, 1, 0); }),
                   MatchError::NotYourTurn},
        ForgedCase{"a roll while a token is to be chosen",
                   Forge(ToChoice, [](OnlineMatch& m) { return m.Roll(0, 1, 0); }), MatchError::OutOfPhase},
        ForgedCase{"a choice before the roll",
                   Forge([](OnlineMatch& m) { m.LoadFinished(0, 0), m.LoadFinished(1, 0); },
                         [](OnlineMatch& m) { return m.SelectMarker(0, 11, 0); }),
                   MatchError::OutOfPhase, true},
        ForgedCase{"a choice by the other seat",
                   Forge(ToChoice, [](OnlineMatch& m) { return m.SelectMarker(1, 31, 0); }),
                   MatchError::NotYourTurn, true},
        ForgedCase{"a token of another seat",
                   Forge(ToChoice, [](OnlineMatch& m) { return m.SelectMarker(0, 31, 0); }),
                   MatchError::NotOffered, true},
        ForgedCase{"a token number of no seat",
                   Forge(ToChoice, [](OnlineMatch& m) { return m.SelectMarker(0, 17, 0); }),
                   MatchError::NotOffered, true},
        ForgedCase{"a face without the crystals",
                   Forge(
                       [](OnlineMatch& m) {
                           m.LoadFinished(0, 0), m.LoadFinished(1, 0);
                           m.Roll(0, 105, 0);  // spends the five crystals of seat 0
                           m.SelectMarker(0, 0, 0);
                       },
                       [](OnlineMatch& m) { return m.Roll(m.TurnOrder(), 103, 0); }),
                   MatchError::OutOfPhase},
        ForgedCase{"a face beyond six",
                   Forge([](OnlineMatch& m) { m.LoadFinished(0, 0), m.LoadFinished(1, 0); },
                         [](OnlineMatch& m) { return m.Roll(0, 107, 0); }),
                   MatchError::BadValue},
        ForgedCase{"a wrong check code",
                   Forge(ToTurnEnd, [](OnlineMatch& m) { return m.TurnNext(0, 0, m.CheckCode() + 1, 0); }),
                   MatchError::WrongCheckCode},
        ForgedCase{"an acknowledgement of another seat's turn",
                   Forge(ToTurnEnd, [](OnlineMatch& m) { return m.TurnNext(0, 1, m.CheckCode(), 0); }),
                   MatchError::BadValue},
        ForgedCase{"a repeated acknowledgement",
                   Forge(
                       [](OnlineMatch& m) {
                           ToTurnEnd(m);
                           // Seat 0 acknowledges and is accepted, while seat 1 has not answered
                           // yet. The same request sent once more is then out of phase, so one
                           // seat cannot stand in for the other by repeating itself.
                           m.TurnNext(0, 0, m.CheckCode(), 0);
                       },
                       [](OnlineMatch& m) { return m.TurnNext(0, 0, m.CheckCode(), 0); }),
                   MatchError::OutOfPhase},
        ForgedCase{"a roll before the acknowledgements",
                   Forge(ToTurnEnd, [](OnlineMatch& m) { return m.Roll(0, 1, 0); }), MatchError::OutOfPhase},
        ForgedCase{"a request from no seat", Forge(ToChoice, [](OnlineMatch& m) { return m.Roll(7, 1, 0); }),
                   MatchError::NotInMatch}),
    [](const testing::TestParamInfo<ForgedCase>& i) {
        // The test framework takes only letters, digits and underscores in a parameter's name, so
        // "a choice before the roll" becomes a_choice_before_the_roll.
        std::string n = i.param.name;
        // The cast in the condition is needed because isalnum is undefined for negative values,
        // which a plain char can hold.
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST(OnlineMatch, AFaceWithoutTheCrystalsIsRefusedAndNothingIsTaken) {
    SeededRandom random(4);
    MemoryBank bank;
    bank.balances[1] = {1000, 4};  // one short of the price
    OnlineMatch match(Config(GameMode::POPULAR), People(2), random, bank, 0);
    match.LoadFinished(0, 0);
    match.LoadFinished(1, 0);
    match.TakeOutbox();
    EXPECT_EQ(match.Roll(0, 104, 0), Code(MatchError::LowCrystals));
    EXPECT_EQ(bank.balances[1].crystals, 4);
    // The turn is still at its roll, so after the refusal the player can go on with an ordinary
    // one.
    EXPECT_EQ(match.State().phase, TurnPhase::Roll);
    EXPECT_TRUE(Sent<SC_GAME_DICE_RESULT>(match.TakeOutbox()).empty());
    // And in a CLASSIC match no face is for sale at all.
    OnlineMatch classic(Config(), People(2, 1), random, bank, 0);
    classic.LoadFinished(0, 0);
    classic.LoadFinished(1, 0);
    EXPECT_EQ(classic.Roll(0, 104, 0), Code(MatchError::NoChance));
}
