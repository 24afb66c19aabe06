/*
 * Runs the die and the computer player inside a started match from MatchFixture, with scripted
 * random values in place of real draws. Some tests ask for a die value or a token choice directly;
 * others step the simulated time until a state is reached and compare the elapsed time. Seats
 * count from 0 here, but tokens from 1, so Place(0, 1, 2, 1) puts the first token of seat 0 on
 * cell 2:1.
 */
#include "MatchFixture.h"

namespace {

using PlayerState = IngameVariables::PlayerState;

struct WeightedCase {
    int weight;
    float r;
    int want;
};

class WeightedDie : public MatchFixture, public testing::WithParamInterface<WeightedCase> {};

TEST_P(WeightedDie, HelpsASeatWithEveryTokenAtHome) {
    const WeightedCase& c = GetParam();
    StartLocal(4);
    for (int i = 0; i < c.weight; ++i) Seat(0).IncreaseDiceWeight();
    ScriptDice({}, {c.r});
    EXPECT_EQ(Im().GetDiceValue(), c.want);
    // A six leaves the weight as it was, and a lower value raises it by one for the seat's next
    // roll.
    EXPECT_EQ(Seat(0).DiceWeight(), c.want == 6 ? c.weight : c.weight + 1);
}

INSTANTIATE_TEST_SUITE_P(
    Draws, WeightedDie,
    testing::Values(WeightedCase{0, 0.05f, 1}, WeightedCase{0, 0.8f, 5}, WeightedCase{0, 0.84f, 6},
                    WeightedCase{1, 0.74f, 6},  // after one failed roll a six is likelier
                    WeightedCase{1, 0.72f, 5},
                    WeightedCase{9, 0.0f, 6},  // the chance is certain once the ratio is negative
                    WeightedCase{2, 0.36f, 3}, WeightedCase{2, 0.64f, 6}));

TEST_F(MatchFixture, ASeatWithATokenOutRollsUniformlyWhateverItsBias) {
    StartLocal(4);
    Place(0, 1, 2, 1);
    for (int i = 0; i < 5; ++i) Seat(0).IncreaseDiceWeight();
    ScriptDice({4}, {0.0f});
    // Compared with a count taken just before the roll, so float draws made during the setup do
    // not matter.
    const auto floatsBefore = doubles.random->FloatCalls();
    EXPECT_EQ(Im().GetDiceValue(), 4);
    EXPECT_EQ(doubles.random->FloatCalls(), floatsBefore);
    EXPECT_EQ(Seat(0).DiceWeight(), 5);
}

TEST_F(MatchFixture, TheDieShowsTheFaceForHalfASecondBeforeTheMatchGoesOn) {
    StartLocal(4);
    Place(0, 1, 2, 1);
    ScriptDice({3});
    Dice().RollDice(false);
    EXPECT_TRUE(Dice().RollAniPlaying());
    EXPECT_EQ(Seat(0).State(), PlayerState::RollDice);
    // The value is already fixed when the roll starts, before FaceShown reports the face.
    EXPECT_EQ(Dice().FaceSpriteName(), "dice_03");
    const float start = runtime->Time();
    ASSERT_TRUE(StepUntil([&] { return Dice().FaceShown(); }));
    // Time advances in steps of Dt, so an event can be seen slightly late; the second wait adds
    // one more step of tolerance.
    EXPECT_NEAR(runtime->Time() - start, Dice().rollAniLength, 2 * Dt);
    ASSERT_TRUE(StepUntil([&] { return !Dice().RollAniPlaying(); }));
    EXPECT_NEAR(runtime->Time() - start, Dice().rollAniLength + Dice().diceResultWaitTime, 3 * Dt);
    // While the roll shows, no token may be chosen.
    EXPECT_NE(Seat(0).State(), PlayerState::RollDice);
}

TEST_F(MatchFixture, ARollOnlyStartsWhenTheTurnSeatMayRoll) {
    StartLocal(4);
    Place(0, 1, 2, 1);
    ScriptDice({3, 5});
    Dice().RollDice(false);
    Dice().RollDice(false);  // still rolling: ignored
    // A token is out, so a roll draws one integer. A second draw would mean that the repeated call
    // had started a new roll.
    EXPECT_EQ(doubles.random->IntCalls(), 1u);
}

struct ChoiceCase {
    const char* what;
    std::vector<std::array<int, 4>> placed;  // seat, token, area, index
    int die;
    int want;  // token of seat 0, 0 for none
};

class ComputerChoice : public MatchFixture, public testing::WithParamInterface<ChoiceCase> {};

TEST_P(ComputerChoice, FollowsItsOrderOfPreferences) {
    const ChoiceCase& c = GetParam();
    StartLocal(4);
    for (const auto& p : c.placed) Place(p[0], p[1], p[2], p[3]);
    // Set directly, so the choice is tested without a roll or its animation.
    Im().diceValue = c.die;
    MarkerCom* got = Seats().GetCulMoveMarker(Seat(0));
    EXPECT_EQ(got ? got->MarkerIndex() : 0, c.want) << c.what;
}

// In the blockade case token 1 would land on 2:5, where seat 1 has two tokens, so token 2 is
// taken. In the later capture token 2 goes from 3:1 by 2 onto seat 2's token at 3:3, which beats
// token 1's plain move to 2:3. Among plain moves the lower token number wins, not the order of
// placing.
INSTANTIATE_TEST_SUITE_P(
    Cases, ComputerChoice,
    testing::Values(ChoiceCase{"a capture comes first in token order", {{0, 1, 2, 1}, {1, 1, 2, 7}}, 6, 1},
                    ChoiceCase{"leaving the yard beats a plain move", {{0, 1, 2, 1}}, 6, 2},
                    ChoiceCase{"a blockade sends it to the free token",
                               {{0, 1, 2, 2}, {1, 1, 2, 5}, {1, 2, 2, 5}, {0, 2, 3, 1}},
                               3,
                               2},
                    ChoiceCase{"the goal beats a plain move before it", {{0, 1, 2, 1}, {0, 2, 1, 17}}, 2, 2},
                    ChoiceCase{"a later capture beats an earlier plain move",
                               {{0, 1, 2, 1}, {0, 2, 3, 1}, {2, 1, 3, 3}},
                               2,
                               2},
                    ChoiceCase{"only a plain move: the first one", {{0, 3, 2, 1}, {0, 2, 3, 1}}, 2, 2},
                    ChoiceCase{"tokens in the goal are skipped", {{0, 1, 1, 19}, {0, 2, 3, 1}}, 1, 2},
                    ChoiceCase{"nothing can move", {}, 3, 0}));

TEST_F(MatchFixture, TheComputerPlaysItsTurnAfterHalfASecond) {
    // With one user given for two seats, the seat across the board, number 2, is filled by the
    // computer.
    StartMatch(IngameVariables::GameType::AI, 2, {Player(0)});
    ASSERT_EQ(Seat(2).userId, 3);
    ASSERT_TRUE(Seat(2).isAI);
    Place(0, 1, 1, 1);
    Place(2, 1, 3, 1);
    Place(2, 2, 3, 3);
    // The 2 is for the user's roll and the 4 for the computer's, so the order of the turns
    // matters.
    ScriptDice({2, 4});
    RollAndShow();  // the user's 2: one token, moved at once
    ASSERT_TRUE(StepUntil([&] { return Im().TurnPlayer() == &Seat(2); }));
    const float turnStart = runtime->Time();
    ASSERT_TRUE(StepUntil([&] { return Seat(2).State() == PlayerState::RollDice; }));
    EXPECT_NEAR(runtime->Time() - turnStart, 0.5f, 2 * Dt);
    // Two tokens can move with a 4: it chooses the first one by itself.
    ASSERT_TRUE(StepUntil([&] { return Token(2, 1).isMoving(); }));
    // From 3:1 a 4 ends on 3:5; the second token would have gone from 3:3 to 3:7.
    EXPECT_EQ(Token(2, 1).MoveEndCell(), Cell(3, 5));
}

}  // namespace
