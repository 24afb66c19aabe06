/*
 * Tests the functions of TurnRules one at a time on plain values, without a board or a match
 * state. They cover the steps of a turn: drawing the die, counting sixes, deciding what the roll
 * allows, granting an extra roll and finding the next seat, plus the ranks. Randomness enters
 * through IDieRandom, so ScriptedRandom can fix the result and record which kind of draw was asked
 * for.
 */
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "board/TurnRules.h"

namespace {

using TurnRules::ExtraRoll;
using TurnRules::RollAction;

// Hands out the given values and counts what was asked.
class ScriptedRandom : public IDieRandom {
public:
    ScriptedRandom(int value, float unit) : m_value(value), m_unit(unit) {}
    // Returns the scripted value without holding it to the bounds, which are stored for the test
    // to inspect.
    int Range(int minInclusive, int maxExclusive) override {
        ++ranges;
        lastMin = minInclusive;
        lastMax = maxExclusive;
        return m_value;
    }
    float Value() override {
        ++units;
        return m_unit;
    }
    int ranges = 0;
    int units = 0;
    int lastMin = 0;
    int lastMax = 0;

private:
    int m_value;
    float m_unit;
};

struct WeightedCase {
    int weight;
    float r;
    int want;
};

class WeightedDie : public testing::TestWithParam<WeightedCase> {};

TEST_P(WeightedDie, HelpsASeatWithEveryTokenAtHome) {
    const WeightedCase& c = GetParam();
    ScriptedRandom random(3, c.r);
    // The first argument is the number of tokens at home. With 4 the draw is weighted; with 3, as
    // in the uniform test below, one token is out.
    const TurnRules::DieDraw draw = TurnRules::DrawDie(4, c.weight, random);
    EXPECT_EQ(draw.value, c.want);
    EXPECT_EQ(draw.weightGrows, c.want != 6);
    EXPECT_EQ(random.units, 1);
    // The case with weight 2 and 0.36 wants a 3, the same value Range would hand out, so the
    // counters are what proves the weighted path was taken.
    EXPECT_EQ(random.ranges, 0);
}

// The share of the six grows with the weight. At weight 0 a draw of 0.8 is still a 5 and 0.84 a
// six; at weight 1 the change lies between 0.72 and 0.74; at weight 2 a 0.64 is already a six. The
// draw of 1.0 checks that the top end still gives a face of the die.
INSTANTIATE_TEST_SUITE_P(
    Draws, WeightedDie,
    testing::Values(WeightedCase{0, 0.05f, 1}, WeightedCase{0, 0.8f, 5}, WeightedCase{0, 0.84f, 6},
                    WeightedCase{1, 0.74f, 6},  // after one roll below six a six is likelier
                    WeightedCase{1, 0.72f, 5}, WeightedCase{2, 0.36f, 3}, WeightedCase{2, 0.64f, 6},
                    WeightedCase{9, 0.0f, 6},  // certain once the ratio is negative
                    WeightedCase{0, 1.0f, 6}));

TEST(DrawDie, IsUniformAndKeepsTheBiasOnceATokenIsOut) {
    ScriptedRandom random(2, 0.0f);
    const TurnRules::DieDraw draw = TurnRules::DrawDie(3, 7, random);
    EXPECT_EQ(draw.value, 2);
    EXPECT_FALSE(draw.weightGrows);
    EXPECT_EQ(random.units, 0);
    // The upper bound is exclusive, so 1 and 7 stand for the faces 1 to 6.
    EXPECT_EQ(random.lastMin, 1);
    EXPECT_EQ(random.lastMax, 7);
}

TEST(DrawDie, TakesTheCallersWeighting) {
    ScriptedRandom random(1, 0.3f);
    // With a ratio of 0.5 per face 0.3 is a 1; with the default it would be a 2.
    EXPECT_EQ(TurnRules::DrawDie(4, 0, random, {0.5f, 10.f}).value, 1);
    EXPECT_EQ(TurnRules::DrawDie(4, 0, random).value, 2);
}

TEST(Sixes, TheThirdInATurnEndsIt) {
    int sixes = 0;
    // The caller carries the count from roll to roll: it is 1 after this six, still 1 after the 4,
    // then 2 and 3.
    sixes = TurnRules::CountSix(sixes, 6);
    EXPECT_FALSE(TurnRules::IsThirdSix(sixes));
    sixes = TurnRules::CountSix(sixes, 4);  // a roll earned by a capture keeps the count
    sixes = TurnRules::CountSix(sixes, 6);
    EXPECT_EQ(sixes, 2);
    EXPECT_FALSE(TurnRules::IsThirdSix(sixes));
    sixes = TurnRules::CountSix(sixes, 6);
    EXPECT_TRUE(TurnRules::IsThirdSix(sixes));
}

struct ExtraRollCase {
    const char* what;
    bool goal, captured;
    int die;
    bool finished;
    ExtraRoll want;
};

class ExtraRolls : public testing::TestWithParam<ExtraRollCase> {};

TEST_P(ExtraRolls, FollowGoalCaptureAndSix) {
    const ExtraRollCase& c = GetParam();
    EXPECT_EQ(TurnRules::ExtraRollFor(c.goal, c.captured, c.die, c.finished), c.want) << c.what;
}

// When several reasons apply, the goal wins over the six and so does the capture. A finished seat
// overrides them, since it has no token left to move with another roll.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExtraRolls,
    testing::Values(ExtraRollCase{"a plain move", false, false, 3, false, ExtraRoll::None},
                    ExtraRollCase{"a six", false, false, 6, false, ExtraRoll::Six},
                    ExtraRollCase{"a capture", false, true, 2, false, ExtraRoll::Capture},
                    ExtraRollCase{"a capture with a six counts as the capture", false, true, 6, false,
                                  ExtraRoll::Capture},
                    ExtraRollCase{"a token in the goal", true, false, 2, false, ExtraRoll::Goal},
                    ExtraRollCase{"a goal with a six counts as the goal", true, false, 6, false,
                                  ExtraRoll::Goal},
                    ExtraRollCase{"the last token home", true, false, 3, true, ExtraRoll::None},
                    ExtraRollCase{"the last token home with a six", true, false, 6, true, ExtraRoll::None}));

// movable lists tokens that can go on from where they stand, and a yard token is given apart as
// firstYard, with -1 for none. The yard token counts as a candidate on a six: {1} with yard token
// 0 makes two, hence a choice. On a 4, {2} with yard token 0 leaves one, which moves by itself.
// token is -1 unless the action is AutoMove.
struct DecideCase {
    const char* what;
    std::vector<int> movable;
    int firstYard;
    int die;
    RollAction action;
    int token;
};

class Decisions : public testing::TestWithParam<DecideCase> {};

TEST_P(Decisions, AfterARoll) {
    const DecideCase& c = GetParam();
    const TurnRules::RollDecision d = TurnRules::DecideRoll(c.movable, c.firstYard, c.die);
    EXPECT_EQ(d.action, c.action) << c.what;
    EXPECT_EQ(d.token, c.token) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Decisions,
    testing::Values(
        DecideCase{"a six with everything at home leaves at once", {}, 0, 6, RollAction::AutoMove, 0},
        DecideCase{"the first yard token leaves", {}, 2, 6, RollAction::AutoMove, 2},
        DecideCase{"a six with a movable token and a yard token chooses", {1}, 0, 6, RollAction::Choose, -1},
        DecideCase{
            "a six with one movable token and none at home moves it", {3}, -1, 6, RollAction::AutoMove, 3},
        DecideCase{"one movable token moves at once", {2}, 0, 4, RollAction::AutoMove, 2},
        DecideCase{"two movable tokens choose", {0, 2}, -1, 4, RollAction::Choose, -1},
        DecideCase{"nothing movable passes", {}, 0, 3, RollAction::Pass, -1},
        DecideCase{"a yard token without a six passes", {}, 1, 5, RollAction::Pass, -1}));

// after is the seat that had the turn last and is empty when there was none. seatCount counts the
// seats taking part, not the entries: two seats facing each other have four entries and a count of
// 2.
struct NextSeatCase {
    const char* what;
    std::vector<TurnRules::SeatTurn> seats;
    std::optional<int> after;
    int finished;
    int seatCount;
    std::optional<int> want;
};

class NextSeats : public testing::TestWithParam<NextSeatCase> {};

TEST_P(NextSeats, SkipEmptyAndFinishedSeats) {
    const NextSeatCase& c = GetParam();
    EXPECT_EQ(TurnRules::NextTurnSeat(c.seats, c.after, c.finished, c.seatCount), c.want) << c.what;
}

constexpr TurnRules::SeatTurn Plays{true, false};
constexpr TurnRules::SeatTurn Empty{false, false};
constexpr TurnRules::SeatTurn Done{true, true};

// The search starts behind after and wraps: after seat 3, seat 0 is done, so seat 1 is next.
// Without a previous seat it starts at 0 itself. With three of four finished the result is empty
// although seat 1 could still play, because the match is over.
INSTANTIATE_TEST_SUITE_P(
    Cases, NextSeats,
    testing::Values(
        NextSeatCase{"the first turn", {Plays, Plays, Plays, Plays}, std::nullopt, 0, 4, 0},
        NextSeatCase{"the next position", {Plays, Plays, Plays, Plays}, 1, 0, 4, 2},
        NextSeatCase{"round to the first", {Plays, Plays, Plays, Plays}, 3, 0, 4, 0},
        NextSeatCase{"two seats face each other", {Plays, Empty, Plays, Empty}, 0, 0, 2, 2},
        NextSeatCase{"and back", {Plays, Empty, Plays, Empty}, 2, 0, 2, 0},
        NextSeatCase{"finished seats are skipped", {Done, Plays, Done, Plays}, 3, 2, 4, 1},
        NextSeatCase{"one seat left ends the match", {Done, Plays, Done, Done}, 0, 3, 4, std::nullopt},
        NextSeatCase{
            "the first of a continued match may have finished", {Done, Plays, Plays}, std::nullopt, 1, 3, 1},
        NextSeatCase{"no seats", {}, std::nullopt, 0, 0, std::nullopt}));

TEST(Ranks, FollowTheFinishingOrder) {
    // The argument is the number of seats finished before this one, so the third to finish gets
    // rank 3.
    EXPECT_EQ(TurnRules::RankOnFinish(0), 1);
    EXPECT_EQ(TurnRules::RankOnFinish(2), 3);
    EXPECT_TRUE(TurnRules::FinishesSeat(4));
    EXPECT_FALSE(TurnRules::FinishesSeat(3));
    // The match is over once a single seat is left: two of three finished end it, one of three
    // does not.
    EXPECT_FALSE(TurnRules::MatchOver(1, 3));
    EXPECT_TRUE(TurnRules::MatchOver(2, 3));
}

}  // namespace
