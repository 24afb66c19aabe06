/*
 * Plays turns through MatchRules and checks the events and the MatchState they leave. A turn is
 * ApplyRoll or RollDie, then ApplyMove if the phase became Move, then AdvanceTurn, which passes
 * the turn on or keeps the seat for an extra roll. The Match helper runs that sequence with chosen
 * die values on a prepared position, while the last test drives it with a seeded generator until
 * the match is over. Seats count from 0 and areas from 1, so seat s owns area s + 1.
 */
#include <algorithm>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "board/MatchRules.h"

namespace {

using TurnRules::ExtraRoll;

struct Put {
    int seat;   // position; its area is seat + 1
    int token;  // 0..3
    int area;   // where the cell is
    int index;
};

// Holds one started match. board must stay declared before state, because members are initialised
// in declaration order and state is built from board.
class Match {
public:
    explicit Match(std::vector<bool> played = {true, true, true, true}, int areas = 4)
        : board(areas), state(MatchRules::NewMatch(board, played)) {
        MatchRules::StartMatch(state);
    }
    void Place(const Put& p) {
        // Sets the cell directly instead of going through ApplyMove, so a setup can put a token
        // anywhere, whatever the turn or the die.
        state.position.SetTokenCell(p.seat + 1, p.token, board.Find(p.area, p.index));
    }
    void Finish(int seat, int tokensLeft = 1) {
        // With the default of 1, tokens 1, 2 and 3 go to the goal and token 0 is left for the test
        // to place.
        for (int t = tokensLeft; t < 4; ++t) Place({seat, t, seat + 1, 19});
    }
    // Rolls the value for the turn seat, moves the token it moves by itself or `token` when it
    // must choose, and ends the turn. Returns the move, if one was made.
    std::optional<MoveEvents> Play(int die, int token = -1) {
        last = MatchRules::ApplyRoll(state, die);
        EXPECT_TRUE(last.accepted);
        std::optional<MoveEvents> move;
        // A pass or a third six leaves another phase than Move, so the result stays empty.
        if (state.phase == TurnPhase::Move) {
            const int t =
                last.decision.action == TurnRules::RollAction::AutoMove ? last.decision.token : token;
            move = MatchRules::ApplyMove(state, t);
            EXPECT_TRUE(move->accepted) << "token " << t;
        }
        MatchRules::AdvanceTurn(state);
        return move;
    }
    int TurnSeat() const { return state.turnSeat.value_or(-1); }

    BoardTopology board;
    MatchState state;
    RollEvents last;
};

// wantSixes is read after the last AdvanceTurn, so it is 0 once the turn has gone to another seat.
// A last roll without a move counts as ExtraRoll::None.
struct TurnCase {
    const char* what;
    std::vector<Put> placed;
    std::vector<std::pair<int, int>> rolls;  // value, token to choose (-1: none)
    int wantTurnSeat;
    int wantSixes;
    ExtraRoll wantLastExtra = ExtraRoll::None;
};

class Turns : public testing::TestWithParam<TurnCase> {};

TEST_P(Turns, DecideWhoRollsNext) {
    const TurnCase& c = GetParam();
    Match m;
    for (const Put& p : c.placed) m.Place(p);
    std::optional<MoveEvents> move;
    for (auto [value, token] : c.rolls) move = m.Play(value, token);
    EXPECT_EQ(m.TurnSeat(), c.wantTurnSeat) << c.what;
    EXPECT_EQ(m.state.sixesInTurn, c.wantSixes) << c.what;
    EXPECT_EQ(move ? move->extraRoll : ExtraRoll::None, c.wantLastExtra) << c.what;
    EXPECT_EQ(m.state.phase, TurnPhase::Roll) << c.what;
}

// The blocked case has two tokens of seat 1 on 1:6, exactly three steps ahead of 1:3. From 1:16 a
// six would overshoot the goal at 19. In the last case token 0 goes from 2:1 to 2:7, captures on
// 2:11 and reaches 3:4 with the second six; the next six is the third, so seat 1 gets the turn
// with a count of 0. A token of -1 suits rolls that move a token by themselves or move none.
INSTANTIATE_TEST_SUITE_P(
    Rolls, Turns,
    testing::Values(
        TurnCase{"a plain move passes the turn", {{0, 0, 1, 3}}, {{3, -1}}, 1, 0},
        TurnCase{"a six is played and rolls again", {{0, 0, 1, 1}}, {{6, 0}}, 0, 1, ExtraRoll::Six},
        TurnCase{"a six with every token home leaves the yard and rolls again",
                 {},
                 {{6, -1}},
                 0,
                 1,
                 ExtraRoll::Six},
        TurnCase{"a capture rolls again", {{0, 0, 1, 3}, {1, 0, 1, 5}}, {{2, -1}}, 0, 0, ExtraRoll::Capture},
        TurnCase{"a token in the goal rolls again", {{0, 0, 1, 17}}, {{2, -1}}, 0, 0, ExtraRoll::Goal},
        TurnCase{"the last token home ends the play even with a six",
                 {{0, 0, 1, 7}, {0, 1, 1, 19}, {0, 2, 1, 19}, {0, 3, 1, 19}},
                 {{6, -1}},
                 1,
                 0},
        TurnCase{
            "a blocked seat passes at once", {{0, 0, 1, 3}, {1, 0, 1, 6}, {1, 1, 1, 6}}, {{3, -1}}, 1, 0},
        TurnCase{"a six no token can use is lost",
                 {{0, 0, 1, 16}, {0, 1, 1, 19}, {0, 2, 1, 19}, {0, 3, 1, 19}},
                 {{6, -1}},
                 1,
                 0},
        TurnCase{"two sixes are played", {{0, 0, 2, 1}}, {{6, 0}, {6, 0}}, 0, 2, ExtraRoll::Six},
        TurnCase{"the third six of a turn ends it unplayed", {{0, 0, 2, 1}}, {{6, 0}, {6, 0}, {6, 0}}, 1, 0},
        TurnCase{"sixes count across a roll earned by a capture",
                 {{0, 0, 2, 1}, {1, 0, 2, 11}},
                 {{6, 0}, {4, -1}, {6, 0}, {6, 0}},
                 1,
                 0}));

TEST(MatchRules, TheThirdSixLeavesTheTokenWhereItStood) {
    Match m;
    m.Place({0, 0, 2, 1});
    m.Play(6, 0);
    m.Play(6, 0);
    const int before = m.state.position.TokenCell(1, 0);
    // Applied without Play so that the state between the roll and AdvanceTurn can be examined.
    const RollEvents third = MatchRules::ApplyRoll(m.state, 6);
    EXPECT_TRUE(third.thirdSix);
    EXPECT_EQ(m.state.phase, TurnPhase::TurnEnd);
    EXPECT_EQ(MatchRules::ApplyMove(m.state, 0).accepted, false);
    EXPECT_EQ(MatchRules::AdvanceTurn(m.state), 1);
    EXPECT_EQ(m.state.position.TokenCell(1, 0), before);
}

TEST(MatchRules, AMoveReportsItsLandingAndCaptures) {
    Match m;
    m.Place({0, 0, 1, 3});
    m.Place({1, 2, 1, 5});
    const auto move = m.Play(2);
    ASSERT_TRUE(move);
    EXPECT_EQ(move->seat, 0);
    EXPECT_EQ(move->token, 0);
    EXPECT_EQ(move->from, m.board.Find(1, 3));
    EXPECT_EQ(move->to, m.board.Find(1, 5));
    ASSERT_EQ(move->captured.size(), 1u);
    // TokenRef names the owner by area, so seat 1 appears as 2, whereas move->seat counts from 0.
    EXPECT_EQ(move->captured[0], (TokenRef{2, 2}));
    EXPECT_EQ(m.state.position.TokenCell(2, 2), m.board.YardCell(2, 2));
    EXPECT_FALSE(move->reachedGoal);
}

// Seats 0 and 1 each have one token left, a single step before the goal, so a 1 finishes the seat.
// That last goal earns no extra roll, and after the second finish one seat remains, which ends the
// match.
TEST(MatchRules, ThreeSeatMatchEndsWhenTwoHaveFinishedAndTheThirdKeepsRankZero) {
    Match m({true, true, true});
    m.Finish(0);
    m.Finish(1);
    m.Place({0, 0, 1, 18});
    m.Place({1, 0, 2, 18});
    m.Place({2, 0, 3, 1});
    auto move = m.Play(1);
    ASSERT_TRUE(move);
    EXPECT_EQ(move->finishedRank, 1);
    EXPECT_FALSE(move->matchOver);
    EXPECT_EQ(move->extraRoll, ExtraRoll::None);
    EXPECT_EQ(m.TurnSeat(), 1);
    move = m.Play(1);
    ASSERT_TRUE(move);
    EXPECT_EQ(move->finishedRank, 2);
    EXPECT_TRUE(move->matchOver);
    EXPECT_EQ(m.state.phase, TurnPhase::Over);
    EXPECT_FALSE(m.state.turnSeat);
    EXPECT_EQ(m.state.finishOrder, (std::vector<int>{0, 1}));
    EXPECT_EQ(m.state.seats[2].rank, 0);
    EXPECT_FALSE(MatchRules::ApplyRoll(m.state, 3).accepted);
}

TEST(MatchRules, FinishedSeatsAreSkipped) {
    Match m;
    m.Finish(1);
    m.Place({0, 0, 1, 3});
    m.Place({1, 0, 2, 18});
    m.Place({2, 0, 3, 3});
    m.Play(3);
    ASSERT_EQ(m.TurnSeat(), 1);
    m.Play(1);
    EXPECT_EQ(m.state.seats[1].rank, 1);
    EXPECT_EQ(m.TurnSeat(), 2);
    m.Play(3);
    m.Play(3);  // seat 3 has nothing out: passes
    EXPECT_EQ(m.TurnSeat(), 0);
    // From 1:6 the owner goes 7, 14, 15. The turn then jumps over seat 1, which finished above.
    m.Play(3);
    EXPECT_EQ(m.TurnSeat(), 2);
}

TEST(MatchRules, TwoSeatsPlayAcrossTheBoard) {
    Match m({true, false, true, false});
    EXPECT_EQ(m.state.SeatCount(), 2);
    // HasSeat takes an area, so 2 asks about seat 1, which is not played.
    EXPECT_FALSE(m.state.position.HasSeat(2));
    // With the whole seat at home a 3 moves nothing, so both Play calls are passes that show the
    // turn order alone.
    m.Play(3);
    EXPECT_EQ(m.TurnSeat(), 2);
    m.Play(3);
    EXPECT_EQ(m.TurnSeat(), 0);
}

TEST(MatchRules, StepsOutOfTurnChangeNothing) {
    Match m;
    m.Place({0, 0, 1, 3});
    m.Place({0, 1, 1, 5});
    EXPECT_FALSE(MatchRules::ApplyMove(m.state, 0).accepted);  // nothing rolled yet
    EXPECT_FALSE(MatchRules::ApplyRoll(m.state, 0).accepted);
    EXPECT_FALSE(MatchRules::ApplyRoll(m.state, 7).accepted);
    EXPECT_EQ(MatchRules::AdvanceTurn(m.state), 0);  // nothing to end
    EXPECT_EQ(m.state.phase, TurnPhase::Roll);
    const RollEvents roll = MatchRules::ApplyRoll(m.state, 2);
    ASSERT_EQ(roll.decision.action, TurnRules::RollAction::Choose);
    // Token 0 may go from 1:3 to 1:5 although its own seat's token 1 stands there, and token 1 may
    // go on to the arrow at 1:7.
    EXPECT_EQ(roll.decision.choosable, (std::vector<int>{0, 1}));
    EXPECT_FALSE(MatchRules::ApplyRoll(m.state, 2).accepted);  // already rolled
    EXPECT_FALSE(MatchRules::ApplyMove(m.state, 2).accepted);  // in the yard without a six
    EXPECT_FALSE(MatchRules::ApplyMove(m.state, 9).accepted);
    EXPECT_EQ(m.state.position.TokenCell(1, 0), m.board.Find(1, 3));
    EXPECT_TRUE(MatchRules::ApplyMove(m.state, 1).accepted);
    EXPECT_FALSE(MatchRules::ApplyMove(m.state, 0).accepted);  // one move per roll
}

// Hands out a fixed float for the weighted draw and a fixed value for a uniform one.
class FixedRandom : public IDieRandom {
public:
    // Differs from the 4 that Value leads to, so the die tells which kind of draw was used.
    int Range(int, int) override { return 2; }
    float Value() override { return 0.5f; }
};

TEST(MatchRules, TheDieIsWeightedForTheTurnSeatFromTheCallersSource) {
    Match m;
    FixedRandom random;
    RollEvents roll = MatchRules::RollDie(m.state, random);  // everything home: 0.5 is a 4
    EXPECT_EQ(roll.die, 4);
    // The weighted roll below six raised the weight from 0 to 1; the uniform roll further down
    // leaves seat 1's at 0.
    EXPECT_EQ(m.state.seats[0].diceWeight, 1);
    MatchRules::AdvanceTurn(m.state);
    m.Place({1, 0, 2, 3});
    roll = MatchRules::RollDie(m.state, random);  // a token out: uniform
    EXPECT_EQ(roll.die, 2);
    EXPECT_EQ(m.state.seats[1].diceWeight, 0);
    EXPECT_EQ(roll.decision.action, TurnRules::RollAction::AutoMove);
}

// A whole match plays to its end on the pure rules alone, with every seat ranked but one.
class WholeMatch : public testing::TestWithParam<int> {};

class Lcg : public IDieRandom {
public:
    explicit Lcg(unsigned seed) : m_state(seed) {}
    // maxExclusive must lie above minInclusive, since their difference is the divisor of the
    // modulo.
    int Range(int minInclusive, int maxExclusive) override {
        return minInclusive + static_cast<int>(Next() % static_cast<unsigned>(maxExclusive - minInclusive));
    }
    float Value() override { return static_cast<float>(Next() % 10000) / 10000.f; }

private:
    // A linear congruential step; unsigned overflow wraps by definition. The low eight bits are
    // dropped because the low bits of such a generator repeat after short periods.
    unsigned Next() {
        m_state = m_state * 1664525u + 1013904223u;
        return m_state >> 8;
    }
    unsigned m_state;
};

TEST_P(WholeMatch, EndsWithOneUnrankedSeat) {
    const int seats = GetParam();
    BoardTopology board(BoardTopology::AreasForSeats(seats));
    // Has an entry per area, not per seat: two seats give four entries, of which the first two are
    // true.
    std::vector<bool> played(static_cast<std::size_t>(board.AreaCount()), false);
    for (int k = 0; k < seats; ++k) played[static_cast<std::size_t>(k)] = true;
    MatchState state = MatchRules::NewMatch(board, played);
    ASSERT_TRUE(MatchRules::StartMatch(state));
    Lcg random(static_cast<unsigned>(seats));
    int steps = 0;
    // The bound turns a match that does not end into a failed phase check below instead of a hang.
    while (state.phase != TurnPhase::Over && ++steps < 100000) {
        const RollEvents roll = MatchRules::RollDie(state, random);
        ASSERT_TRUE(roll.accepted);
        if (state.phase == TurnPhase::Move) {
            const auto& c = state.choosable;
            // Automatic moves come through here as well, so choosable must hold their token too.
            // An empty list would also give Range a span of zero.
            ASSERT_FALSE(c.empty());
            ASSERT_TRUE(MatchRules::ApplyMove(
                            state, c[static_cast<std::size_t>(random.Range(0, static_cast<int>(c.size())))])
                            .accepted);
        }
        MatchRules::AdvanceTurn(state);
    }
    ASSERT_EQ(state.phase, TurnPhase::Over);
    EXPECT_EQ(static_cast<int>(state.finishOrder.size()), seats - 1);
    std::vector<int> ranks;
    for (const MatchSeat& s : state.seats)
        if (s.Played()) ranks.push_back(s.rank);
    std::sort(ranks.begin(), ranks.end());
    // For four seats the sorted ranks must be 0, 1, 2, 3, so no rank is given twice and the single
    // 0 belongs to the seat left over.
    std::vector<int> want{0};
    for (int r = 1; r < seats; ++r) want.push_back(r);
    EXPECT_EQ(ranks, want);
}

INSTANTIATE_TEST_SUITE_P(Seats, WholeMatch, testing::Values(2, 3, 4, 5, 6));

}  // namespace
