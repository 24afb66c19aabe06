/*
 * Moves tokens on a running board and checks how long hops take, which sounds they make, how
 * captured tokens travel home and how tokens on one cell are arranged. Each test starts a local
 * match through the fixture, places tokens by area and cell, then scripts a roll or sets the turn
 * state by hand, and steps frames until a token reaches the wanted state. Scripted dice must be
 * set before the roll that uses them.
 */
#include <functional>

#include "MatchFixture.h"

namespace {

using MarkerState = MarkerCom::MarkerState;
using PlayerState = IngameVariables::PlayerState;

// The setup runs after the match has started, and the move measured is that of token 1 of seat 0.
struct HopCase {
    const char* what;
    std::function<void(MatchFixture&)> setup;
    int die;
    int hops;
    float seconds;  // the whole move with the default times
};

// MatchFixture is already a testing::Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class HopTimes : public MatchFixture, public testing::WithParamInterface<HopCase> {};

TEST_P(HopTimes, FollowTheDefaultTimes) {
    const HopCase& c = GetParam();
    StartLocal(4);
    c.setup(*this);
    ScriptDice({c.die}, {0.99f});
    Dice().RollDice(false);
    // No tap is sent: each setup leaves a roll whose move starts by itself.
    ASSERT_TRUE(StepUntil([&] { return Token(0, 1).isMoving(); }));
    const float start = runtime->Time();
    // A hop takes its new cell when it begins, so the first one is already under way here. From
    // 2:1 with a four, the cell sampled is 2:2 and three more changes make 4 hops.
    int hops = 1;
    CellCom* cell = Token(0, 1).OnCell();
    ASSERT_TRUE(StepUntil([&] {
        if (Token(0, 1).OnCell() != cell) {
            cell = Token(0, 1).OnCell();
            ++hops;
        }
        return !Token(0, 1).isMoving();
    }));
    EXPECT_EQ(hops, c.hops) << c.what;
    // Each hop ends on the first frame that reaches its time.
    EXPECT_GE(runtime->Time() - start, c.seconds - Dt) << c.what;
    // Each hop can overrun by up to one frame, and one more frame is allowed for the sampling.
    // Four hops of 0.15 s may therefore last from about 0.583 s to 0.683 s.
    EXPECT_LE(runtime->Time() - start, c.seconds + (c.hops + 1) * Dt) << c.what;
}

// With the other three tokens in the goal, a six has no token to bring out of the yard, so token 1
// is the only choice. The count is set by hand to agree with the placed tokens.
void ThreeHome(MatchFixture& f) {
    for (int t = 2; t <= 4; ++t) f.Place(0, t, 1, 19);
    f.Seat(0).goalInMarkerCount = 3;
}

// The normal hop is 0.15 s and a plain move is held to 0.6 s: four cells just fit, five would need
// 0.75 s and get 0.12 s each, six get 0.1 s. A capture lengthens the last hop only, giving 0.15 +
// 0.85 = 1 s.
INSTANTIATE_TEST_SUITE_P(Moves, HopTimes,
                         testing::Values(HopCase{"four cells take four hops of 0.15 s",
                                                 [](MatchFixture& f) { f.Place(0, 1, 2, 1); }, 4, 4, 0.6f},
                                         HopCase{"a six is squeezed into six hops of 0.1 s",
                                                 [](MatchFixture& f) {
                                                     ThreeHome(f);
                                                     f.Place(0, 1, 2, 1);
                                                 },
                                                 6, 6, 0.6f},
                                         HopCase{"five cells are squeezed into 0.6 s",
                                                 [](MatchFixture& f) { f.Place(0, 1, 2, 1); }, 5, 5, 0.6f},
                                         HopCase{"the capturing last hop takes 0.85 s",
                                                 [](MatchFixture& f) {
                                                     f.Place(0, 1, 2, 1);
                                                     f.Place(1, 1, 2, 3);
                                                 },
                                                 2, 2, 0.15f + 0.85f},
                                         HopCase{"leaving the yard is one hop of 0.5 s", [](MatchFixture&) {},
                                                 6, 1, 0.5f}));

TEST_F(MatchFixture, ReachingTheGoalTurnsTheTapAreaOffAndPlaysTheGoalSound) {
    StartLocal(4);
    Place(0, 1, 1, 17);
    // A second token that can move makes the roll wait for a tap. Token 1 then goes from 17 to the
    // goal cell 19.
    Place(0, 2, 2, 1);
    ScriptDice({2});
    RollAndShow();
    Token(0, 1).OnClick();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Token(0, 1).State(), MarkerState::Goal);
    EXPECT_FALSE(Token(0, 1).ColliderActive());
    EXPECT_EQ(Seat(0).goalInMarkerCount, 1);
    EXPECT_NE(std::find(observer.sounds.begin(), observer.sounds.end(), EFFECTSOUND_TYPE::MOVE_PLAYER_GOALIN),
              observer.sounds.end());
    // Once in the goal, a token refuses to have its tap area switched on again.
    Token(0, 1).SetActiveCollider(true);
    EXPECT_FALSE(Token(0, 1).ColliderActive());
}

TEST_F(MatchFixture, MoveSoundsAreOnePerMoveAndACaptureHasItsOwn) {
    StartLocal(4);
    Place(0, 1, 2, 1);
    Place(1, 1, 2, 5);
    ScriptDice({4});
    RollAndShow();
    ASSERT_TRUE(Settle());
    // A capturing move of 4: the first hop's sound, then the capture's.
    ASSERT_GE(observer.sounds.size(), 3u);
    // Sounds from before the move come first in the list, so only the last two are compared.
    const std::vector<EFFECTSOUND_TYPE> moveSounds(observer.sounds.end() - 2, observer.sounds.end());
    EXPECT_EQ(moveSounds[0], EFFECTSOUND_TYPE::MOVE_PLAYER_04);
    EXPECT_EQ(moveSounds[1], EFFECTSOUND_TYPE::CATCH_PLAYER);
}

TEST_F(MatchFixture, ACapturedTokenGoesHomeAlongTheWayItCame) {
    StartLocal(4);
    Place(0, 1, 2, 1);
    // Seat 1 leaves its yard and walks 3 cells: its path is known.
    Place(1, 1, 2, 9);
    // Puts the token back in the yard, so that the click below is a yard exit onto 2:9.
    Token(1, 1).SetOnCell(Token(1, 1).SpawnCell());
    // Turn seat, state and die value are set directly, without a roll. The state is made Movable
    // again before the second click.
    Im().ownTurnPlayer = &Seat(1);
    Seat(1).ChangeState(PlayerState::Movable);
    Im().diceValue = 6;
    Token(1, 1).OnClick();
    ASSERT_TRUE(StepUntil([&] { return Token(1, 1).isIdle(); }));
    Im().diceValue = 3;
    Seat(1).ChangeState(PlayerState::Movable);
    Token(1, 1).OnClick();
    ASSERT_TRUE(StepUntil([&] { return Token(1, 1).isIdle(); }));
    ASSERT_EQ(Token(1, 1).OnCell(), Cell(2, 12));
    EXPECT_EQ(Token(1, 1).PassCellStack().size(), 5u);  // yard, 9, 10, 11, 12

    Token(1, 1).BackHome();
    std::vector<int> visited;
    ASSERT_TRUE(StepUntil([&] {
        const int index = Token(1, 1).OnCell()->CellIndex();
        // Only changes of cell are recorded, however many frames a hop lasts.
        if (visited.empty() || visited.back() != index) visited.push_back(index);
        return Token(1, 1).State() == MarkerState::Wait;
    }));
    EXPECT_EQ(visited, (std::vector<int>{12, 11, 10, 9, 0}));  // one hop on the spot first
    EXPECT_EQ(Token(1, 1).OnCell(), Token(1, 1).SpawnCell());
    // The walked path is used up on the way, leaving just the yard for the next trip.
    EXPECT_EQ(Token(1, 1).PassCellStack().size(), 1u);
}

// Having walked nowhere, the token has no path to retrace and one is built from its position.
// Unlike after a real walk, neither its own cell 13 nor the start cell 9 shows up among the
// visited cells.
TEST_F(MatchFixture, ATokenPlacedWithoutMovingRebuildsItsWayHome) {
    StartLocal(4);
    Place(1, 1, 2, 13);
    Token(1, 1).BackHome();
    std::vector<int> visited;
    ASSERT_TRUE(StepUntil([&] {
        const int index = Token(1, 1).OnCell()->CellIndex();
        if (visited.empty() || visited.back() != index) visited.push_back(index);
        return Token(1, 1).State() == MarkerState::Wait;
    }));
    // From the cell after its start cell back to its yard.
    EXPECT_EQ(visited, (std::vector<int>{12, 11, 10, 0}));

    Place(1, 2, 2, 9);  // on its own start cell: one hop home
    Token(1, 2).BackHome();
    // One frame is enough, because the token is on its new cell from the start of the hop.
    Step(1);
    EXPECT_EQ(Token(1, 2).OnCell(), Token(1, 2).SpawnCell());
    EXPECT_FLOAT_EQ(Token(1, 2).AniTime(), Token(1, 2).startAniTime);
}

TEST_F(MatchFixture, PlacingOnAMissingCellChangesNothing) {
    StartLocal(4);
    Place(0, 1, 2, 5);
    Token(0, 1).SetOnCell(nullptr);
    EXPECT_EQ(Token(0, 1).OnCell(), Cell(2, 5));
    EXPECT_EQ(Token(0, 1).State(), MarkerState::Idle);
    // An index past the end of an area and an area the four-seat board lacks both give null.
    EXPECT_EQ(Cell(2, 20), nullptr);
    EXPECT_EQ(Cell(7, 3), nullptr);
}

TEST_F(MatchFixture, TokensSharingACellAreLaidOutInARow) {
    StartLocal(4);
    Place(0, 1, 2, 4);
    Place(1, 1, 2, 4);
    Place(2, 1, 2, 4);
    EXPECT_FLOAT_EQ(Token(0, 1).GetGameObject().LocalScale().x, 0.915f);
    Place(3, 1, 2, 4);
    EXPECT_FLOAT_EQ(Token(0, 1).GetGameObject().LocalScale().x, 0.83f);
    const float x0 = Token(0, 1).GetGameObject().LocalPosition().x;
    const float x3 = Token(3, 1).GetGameObject().LocalPosition().x;
    // The row is centred on the cell, so its first and last tokens lie equally far from the
    // middle.
    EXPECT_NEAR((x0 + x3) / 2, Cell(2, 4)->Position().x, 0.01f);
    // The lowest token on screen is drawn on top; equal heights order by x.
    std::set<int> depths;
    for (int s = 0; s < 4; ++s) depths.insert(Token(s, 1).Depth());
    EXPECT_EQ(depths, (std::set<int>{3, 4, 5, 6}));
    Place(1, 1, 3, 1);
    Place(2, 1, 3, 1);
    Place(3, 1, 3, 1);
    // When the others leave, the cell is laid out again; otherwise the last token would stay
    // shrunk at 0.83 and at a shared depth.
    EXPECT_FLOAT_EQ(Token(0, 1).GetGameObject().LocalScale().x, 1.f);
    EXPECT_EQ(Token(0, 1).Depth(), IngameVariables::MarkerDepth);
}

TEST_F(MatchFixture, AreasAreTintedFromTheFirstSeatsColour) {
    StartLocal(6, 4);
    std::vector<int> sets;
    for (const BoardArea& a : Board().areaList) sets.push_back(a.colorSetIndex);
    // Area i takes set (4 + i) % 6, so the third area wraps around to 0.
    EXPECT_EQ(sets, (std::vector<int>{4, 5, 0, 1, 2, 3}));
    EXPECT_EQ(BoardManager::GetColor(1, "Arrow"), (rt::Color{0xEB / 255.f, 0x57 / 255.f, 0x57 / 255.f, 1}));
    // An unknown part name gives white.
    EXPECT_EQ(BoardManager::GetColor(1, "Nothing"), (rt::Color{1, 1, 1, 1}));
    // Sprite numbers count from 1: colour 4 uses "_05".
    EXPECT_EQ(Token(0, 1).SpriteName(), "Marker_05");
    EXPECT_EQ(Token(0, 1).BackgroundName(), "MarkerBG_05");
}

}  // namespace
