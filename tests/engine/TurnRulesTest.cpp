/*
 * Plays scripted turns on the client's board and checks moves, captures, extra rolls, ranks and
 * the end of a match. Two tests and a table also set the same position up in a BoardPosition and
 * require the client's cells and tokens to agree with the pure BoardRules. The turn tests start a
 * match, place tokens, script the dice, roll, tap if a choice is open, and let the board settle
 * before reading state or the observer's event log. Seats count from 0 and own the area one
 * higher; tokens count from 1 here but from 0 in the pure rules.
 */
#include <functional>
#include <random>

#include "MatchFixture.h"
#include "board/BoardRules.h"

namespace {

using IngameVariables::GameType;
using PlayerState = IngameVariables::PlayerState;
using MarkerState = MarkerCom::MarkerState;

// Adds a whole turn as one call to the fixture. Tests that look at a state in the middle of a turn
// script the dice and step the match themselves.
class TurnRules : public MatchFixture {
protected:
    // Plays the turn seat's roll with the given value; taps `token` of the turn seat when the
    // seat has to choose, then waits until everything has stopped.
    void Play(int value, int token = 0) {
        ScriptDice({value});
        RollAndShow();
        // The tap goes out only while the seat waits for a choice. A single movable token sets off
        // by itself, and after a turn that ended at once the turn seat may already be another one.
        if (token && Im().TurnPlayer() && Im().TurnPlayer()->isMovable())
            Token(Im().TurnPlayer()->listIndex, token).OnClick();
        // A failed ASSERT here leaves only this helper; the calling test carries on with its next
        // line.
        ASSERT_TRUE(Settle());
    }
    // Gives -1 when nobody has the turn, so a comparison with a seat number fails without touching
    // a null pointer.
    int TurnSeat() { return Im().TurnPlayer() ? Im().TurnPlayer()->listIndex : -1; }
};

// Walks the cells' own links, as a token hops.
CellCom* WalkGraph(BoardManager& board, CellCom* from, const Player& seat, int die) {
    // A yard cell has no walk: a six leads to the start cell of the seat's own area, whichever
    // yard the cell belongs to, and other values lead nowhere.
    if (from->Type() == CellType::Spawn) return die == 6 ? board.Area(seat.ownArea)->startCell : nullptr;
    CellCom* cell = from;
    // The next cell depends on the seat, as its own arrow turns it into its home column. Running
    // out of cells before the die is used up ends in null, meaning the die is too high.
    for (int step = 0; step < die && cell; ++step) cell = cell->GetNextCell(seat);
    return cell;
}

// Compares three answers for each cell, seat and die value: the walk along the links, the landing
// computed by the topology, and the client's GetMoveOnCell.
TEST_F(TurnRules, TheCellGraphAgreesWithThePureRulesOnEveryLanding) {
    for (int seats = 4; seats <= 6; ++seats) {
        MakeRuntime();
        StartLocal(seats);
        const BoardTopology& topo = Board().Topology();
        for (int position = 0; position < seats; ++position) {
            Player& seat = Seat(position);
            for (const BoardCell& bc : topo.Cells()) {
                for (int die = 1; die <= 6; ++die) {
                    // GetMoveOnCell takes no die argument, so the value is put on the manager
                    // first.
                    Im().diceValue = die;
                    CellCom* walked = WalkGraph(Board(), Board().CellById(bc.id), seat, die);
                    // The walk treats any yard cell as the seat's own, so the pure rules are asked
                    // about the seat's own yard too.
                    const int from = bc.type == CellType::Spawn ? topo.YardCell(seat.ownArea, 0) : bc.id;
                    const int pure = topo.LandingCell(from, seat.ownArea, die);
                    CellCom* board = Board().GetMoveOnCell(Board().CellById(bc.id), seat);
                    ASSERT_EQ(walked ? walked->boardCellId : -1, pure)
                        << seats << " seats, seat " << position << " from " << bc.area << ":" << bc.index
                        << " die " << die;
                    ASSERT_EQ(board, walked);
                }
            }
        }
    }
}

// Tokens scattered over the board: every cell's landing test and every seat's choice of tokens
// on the client's board must be what the pure rules say for the same position.
TEST_F(TurnRules, TheClientsBoardAgreesWithThePureRulesOnScatteredPositions) {
    // The fixed seed repeats the same positions on every run, so a failure can be reproduced.
    std::mt19937 random(12345);
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    for (int seats = 4; seats <= 6; ++seats) {
        for (int round = 0; round < 12; ++round) {
            MakeRuntime();
            StartLocal(seats);
            const BoardTopology& topo = Board().Topology();
            BoardPosition position(topo);
            for (int area = 1; area <= seats; ++area) position.AddSeat(area);
            for (int s = 0; s < seats; ++s) {
                for (int t = 1; t <= 4; ++t) {
                    // Mostly on the shared track, some at home, some in the home column, so that
                    // captures, blockades and exact goals all turn up.
                    const int kind = pick(10);
                    // Of ten equally likely kinds, 0 to 5 put the token on track cells 1 to 13 of
                    // a random area, 6 to 8 on cells 14 to 19 of its own area, and 9 leaves index
                    // 0, its yard.
                    int area = s + 1, index = 0;
                    if (kind < 6) {
                        area = 1 + pick(seats);
                        index = 1 + pick(13);
                    } else if (kind < 9) {
                        index = 14 + pick(6);
                    }
                    Place(s, t, area, index);
                    // The cell is read back from the placed token, so both boards hold the same id
                    // even for a yard token, whose cell depends on the token.
                    position.SetTokenCell(s + 1, t - 1, Token(s, t).OnCell()->boardCellId);
                }
            }
            for (int s = 0; s < seats; ++s) {
                Player& seat = Seat(s);
                for (const BoardCell& bc : topo.Cells()) {
                    // Starting at -1 shows that CanOnCell writes the count even when it refuses
                    // the landing, where 0 is expected.
                    int n = -1;
                    const bool can = Board().CellById(bc.id)->CanOnCell(seat, n);
                    const BoardRules::LandingTest pure =
                        BoardRules::TestLanding(position, bc.id, seat.ownArea);
                    ASSERT_EQ(can, pure.canLand)
                        << seats << " seats, seat " << s << " on " << bc.area << ":" << bc.index;
                    ASSERT_EQ(n, pure.backHomeCount);
                }
                for (int die = 1; die <= 6; ++die) {
                    Im().diceValue = die;
                    // Collected in rising token order and shifted to count from 0, because the
                    // vectors are compared element by element.
                    std::vector<int> client;
                    for (int t = 1; t <= 4; ++t)
                        if (Token(s, t).isMovable() || Token(s, t).isStartable()) client.push_back(t - 1);
                    ASSERT_EQ(client, BoardRules::ChoosableTokens(position, seat.ownArea, die))
                        << seats << " seats, seat " << s << " die " << die;
                }
            }
        }
    }
}

// Tokens placed on cells: the board's landing test must agree with the pure rules.
struct Placement {
    int seat, token, area, index;
};
// Tokens already on the board, the seat that wants to land and its target cell, then the verdict
// and how many tokens the landing would send home.
struct LandingCase {
    std::vector<Placement> placed;
    int moverSeat, area, index;
    bool canLand;
    int backHome;
};

class EngineLanding : public MatchFixture, public testing::WithParamInterface<LandingCase> {};

// Both rule sets are held against the values in the table, not just against each other, so an
// error they share would still show.
TEST_P(EngineLanding, AgreesWithThePureRules) {
    const LandingCase& c = GetParam();
    StartLocal(4);
    BoardPosition position(Board().Topology());
    for (int area = 1; area <= 4; ++area) position.AddSeat(area);
    for (const Placement& p : c.placed) {
        Place(p.seat, p.token, p.area, p.index);
        position.SetTokenCell(p.seat + 1, p.token - 1, Cell(p.area, p.index)->boardCellId);
    }
    int n = -1;
    CellCom* cell = Cell(c.area, c.index);
    EXPECT_EQ(cell->CanOnCell(Seat(c.moverSeat), n), c.canLand);
    EXPECT_EQ(n, c.backHome);
    const auto pure = BoardRules::TestLanding(position, cell->boardCellId, c.moverSeat + 1);
    EXPECT_EQ(pure.canLand, c.canLand);
    EXPECT_EQ(pure.backHomeCount, c.backHome);
}

// The first two rows differ only in the mover, which shows that a pair blocks other seats but not
// its owner. The third has one token on the same cell, which is sent home and counted.
INSTANTIATE_TEST_SUITE_P(
    Cells, EngineLanding,
    testing::Values(LandingCase{{{1, 1, 2, 3}, {1, 2, 2, 3}}, 0, 2, 3, false, 0},  // a blockade of seat 1
                    LandingCase{{{1, 1, 2, 3}, {1, 2, 2, 3}}, 1, 2, 3, true, 0},   // its owner joins it
                    LandingCase{{{1, 1, 2, 3}}, 0, 2, 3, true, 1},                 // one token is captured
                    LandingCase{{{1, 1, 2, 4}, {2, 1, 2, 4}}, 0, 2, 4, true, 0},   // a star is safe
                    LandingCase{{{1, 1, 3, 7}}, 2, 3, 7, true, 1},  // an arrow is a capture cell
                    LandingCase{{{3, 1, 1, 9}, {2, 2, 1, 9}}, 0, 1, 9, true, 0},  // a start cell is safe
                    LandingCase{{}, 0, 1, 5, true, 0}));

TEST_F(TurnRules, SixWithAllTokensHomeLeavesAtOnceAndRollsAgain) {
    StartLocal(4);
    // No die value is scripted; 0.99 goes into the second list, and the token leaving its yard
    // shows that a six came out.
    ScriptDice({}, {0.99f});
    RollAndShow();
    EXPECT_EQ(Token(0, 1).State(), MarkerState::Moving);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Token(0, 1).OnCell(), Board().Area(1)->startCell);
    EXPECT_EQ(Token(0, 2).State(), MarkerState::Wait);
    EXPECT_EQ(TurnSeat(), 0);
    EXPECT_TRUE(Seat(0).isRollable());
}

TEST_F(TurnRules, SixWithAMovableTokenAndTokensHomeWaitsForAChoice) {
    StartLocal(4);
    Place(0, 1, 1, 3);
    ScriptDice({6});
    RollAndShow();
    // These steps give a token the chance to set off unasked; token 1 must still be idle, as the
    // yard tokens could use the six as well.
    Step(5);
    EXPECT_TRUE(Seat(0).isMovable());
    EXPECT_EQ(Token(0, 1).State(), MarkerState::Idle);
    Token(0, 3).OnClick();  // a yard token may be chosen with a six
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Token(0, 3).OnCell(), Board().Area(1)->startCell);
    EXPECT_EQ(TurnSeat(), 0);
}

TEST_F(TurnRules, TapsOnTokensThatMayNotMoveAreIgnored) {
    StartLocal(4);
    Place(0, 1, 1, 3);
    Place(0, 2, 1, 5);
    ScriptDice({3});
    RollAndShow();
    ASSERT_TRUE(Seat(0).isMovable());
    Token(0, 3).OnClick();  // in the yard without a six
    Token(1, 1).OnClick();  // another seat's token
    Step(3);
    EXPECT_TRUE(Seat(0).isMovable());
    // From 1:5 the three steps are 1:6, the arrow at 1:7 and 1:14.
    Token(0, 2).OnClick();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Token(0, 2).OnCell(), Cell(1, 14));  // its own arrow turned it into its home column
}

// One row: a position, the rolls played on it, and what must hold afterwards. The expected dice
// count is the current run of sixes: 1 after one six, 2 after two, and 0 once the turn has passed.
struct ExtraTurnCase {
    const char* what;
    std::function<void(MatchFixture&)> setup;
    std::vector<std::pair<int, int>> rolls;  // value, token to tap (0: none)
    int wantTurnSeat;
    int wantDiceMaxCount;
};

class ExtraTurns : public TurnRules, public testing::WithParamInterface<ExtraTurnCase> {};

void Put(MatchFixture& f, int seat, int token, int area, int index) {
    f.Place(seat, token, area, index);
}
Player& SeatOf(MatchFixture& f, int seat) {
    return f.Seat(seat);
}

TEST_P(ExtraTurns, DecideWhoRollsNext) {
    const ExtraTurnCase& c = GetParam();
    StartLocal(4);
    // The setup runs after the match has started, because it places tokens that belong to the
    // seats.
    c.setup(*this);
    for (auto [value, token] : c.rolls) Play(value, token);
    EXPECT_EQ(TurnSeat(), c.wantTurnSeat) << c.what;
    EXPECT_EQ(Im().diceMaxCount, c.wantDiceMaxCount) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Rolls, ExtraTurns,
    testing::Values(
        ExtraTurnCase{
            "a plain move passes the turn", [](MatchFixture& f) { Put(f, 0, 1, 1, 3); }, {{3, 0}}, 1, 0},
        ExtraTurnCase{
            "a six is played and rolls again", [](MatchFixture& f) { Put(f, 0, 1, 1, 1); }, {{6, 1}}, 0, 1},
        ExtraTurnCase{"a capture rolls again",
                      [](MatchFixture& f) {
                          // A two takes the token from 1:3 to 1:5, where seat 1's lone token
                          // stands.
                          Put(f, 0, 1, 1, 3);
                          Put(f, 1, 1, 1, 5);
                      },
                      {{2, 0}},
                      0,
                      0},
        ExtraTurnCase{
            "a token in the goal rolls again", [](MatchFixture& f) { Put(f, 0, 1, 1, 17); }, {{2, 0}}, 0, 0},
        ExtraTurnCase{"the last token home ends the play even with a six",
                      [](MatchFixture& f) {
                          // Six steps from the arrow at 1:7 run through 1:14 to 1:18 and end in
                          // the goal, 1:19.
                          Put(f, 0, 1, 1, 7);
                          for (int t = 2; t <= 4; ++t) Put(f, 0, t, 1, 19);
                          // Set by hand to match the three tokens placed in the goal, so that the
                          // next arrival counts as the fourth and finishes the seat.
                          SeatOf(f, 0).goalInMarkerCount = 3;
                      },
                      {{6, 0}},
                      1,
                      0},
        ExtraTurnCase{"a blocked seat passes at once",
                      [](MatchFixture& f) {
                          // A three would end on 1:6, where seat 1's pair forms a blockade, and
                          // the yard tokens need a six, so nothing can move.
                          Put(f, 0, 1, 1, 3);
                          Put(f, 1, 1, 1, 6);
                          Put(f, 1, 2, 1, 6);
                      },
                      {{3, 0}},
                      1,
                      0},
        ExtraTurnCase{"a six no token can use is lost",
                      [](MatchFixture& f) {
                          // Three steps are left to the goal at 1:19, so a six overshoots, and
                          // there is no yard token to bring out instead.
                          Put(f, 0, 1, 1, 16);
                          for (int t = 2; t <= 4; ++t) Put(f, 0, t, 1, 19);
                          SeatOf(f, 0).goalInMarkerCount = 3;
                      },
                      {{6, 0}},
                      1,
                      0},
        ExtraTurnCase{"the third six of a run ends it unplayed",
                      [](MatchFixture& f) { Put(f, 0, 1, 2, 1); },
                      {{6, 1}, {6, 1}, {6, 1}},
                      1,
                      0},
        ExtraTurnCase{
            "two sixes are played", [](MatchFixture& f) { Put(f, 0, 1, 2, 1); }, {{6, 1}, {6, 1}}, 0, 2},
        ExtraTurnCase{"sixes count across a turn earned by a capture",
                      [](MatchFixture& f) {
                          // The first six goes from 2:1 to 2:7, and the four captures on 2:11.
                          // That extra roll keeps the run at one, so the next six is the second,
                          // and the one after it is the third and passes the turn.
                          Put(f, 0, 1, 2, 1);
                          Put(f, 1, 1, 2, 11);
                      },
                      {{6, 1}, {4, 0}, {6, 1}, {6, 1}},
                      1,
                      0}));

TEST_F(TurnRules, TheThirdSixLeavesTheTokenWhereItStood) {
    StartLocal(4);
    Place(0, 1, 2, 1);
    Play(6, 1);
    Play(6, 1);
    // Two sixes have carried the token from 2:1 by way of 2:7 to 2:13; the third must not move it
    // on.
    CellCom* before = Token(0, 1).OnCell();
    Play(6, 1);
    EXPECT_EQ(Token(0, 1).OnCell(), before);
    EXPECT_EQ(TurnSeat(), 1);
}

TEST_F(TurnRules, CaptureNotifiesTheCapturerFirstAndWaitsForTheTripHome) {
    StartLocal(4);
    Place(0, 1, 1, 3);
    Place(1, 1, 1, 5);
    ScriptDice({2});
    RollAndShow();
    // The capturing token arrives first: its seat knows, the captured token is still going home.
    ASSERT_TRUE(StepUntil([&] { return Token(0, 1).State() == MarkerState::Idle; }));
    EXPECT_EQ(Token(0, 1).OnCell(), Cell(1, 5));
    EXPECT_EQ(Seat(0).State(), PlayerState::MoveEnd);
    EXPECT_EQ(Token(1, 1).State(), MarkerState::Moving);
    EXPECT_EQ(Seat(1).State(), PlayerState::Moving);
    // The extra roll is already decided, although it has to wait until the captured token is home.
    EXPECT_EQ(Im().NextTurnPlayer(), &Seat(0));
    // Counts log entries that begin with "turn", so that the check below can prove exactly one
    // more turn started during the trip home.
    const auto turnsBefore = std::count_if(observer.events.begin(), observer.events.end(),
                                           [](const std::string& e) { return e.rfind("turn", 0) == 0; });
    // Then the captured token ends in its own yard, and only then the capturer rolls again.
    ASSERT_TRUE(StepUntil([&] { return Token(1, 1).State() == MarkerState::Wait; }));
    EXPECT_EQ(Token(1, 1).OnCell(), Token(1, 1).SpawnCell());
    EXPECT_EQ(Seat(1).State(), PlayerState::MoveEnd);
    EXPECT_TRUE(Seat(0).isRollable());
    const auto turnsAfter = std::count_if(observer.events.begin(), observer.events.end(),
                                          [](const std::string& e) { return e.rfind("turn", 0) == 0; });
    EXPECT_EQ(turnsAfter, turnsBefore + 1);
    EXPECT_EQ(observer.events.back(), "turn 0");
    // The move entry names seat 0's token 1, its landing cell 1:5 and the captured token 1 of seat
    // 1.
    EXPECT_NE(std::find(observer.events.begin(), observer.events.end(), "move 0.1 1:5 x1.1"),
              observer.events.end());
}

TEST_F(TurnRules, ThreeSeatMatchEndsWhenTwoHaveFinished) {
    StartLocal(3);
    for (int s = 0; s < 2; ++s) {
        // Seats 0 and 1 each get three tokens in the goal and one on index 18, so a single one
        // finishes either of them.
        for (int t = 2; t <= 4; ++t) Place(s, t, s + 1, 19);
        Seat(s).goalInMarkerCount = 3;
        Place(s, 1, s + 1, 18);
    }
    Place(2, 1, 3, 1);
    Play(1);
    EXPECT_EQ(Seat(0).rank, 1);
    EXPECT_TRUE(Seat(0).isPlayEnd());
    // Reaching the goal normally earns another roll, but a finished seat has nothing left to play,
    // so the turn moves on.
    EXPECT_EQ(TurnSeat(), 1);
    Play(1);
    EXPECT_EQ(Seat(1).rank, 2);
    EXPECT_TRUE(Im().GameEnd());
    EXPECT_TRUE(observer.over);
    // The last seat gets no rank, since the match ended before it finished.
    EXPECT_EQ(Seat(2).rank, 0);
    EXPECT_FALSE(observer.aiResultSent);
    EXPECT_EQ(observer.matchOverCount, 1);
    EXPECT_EQ(Board().Area(1)->rankBgName, "Texture/UI_Texture/RankBG_01");
}

TEST_F(TurnRules, FinishedSeatsAreSkippedAndTheMatchEndsWithOneSeatLeft) {
    StartLocal(4);
    // The finished seats are entered directly, in both the list and their state, so turn order can
    // be checked without playing: after seat 3 comes 1, as 0 is done, and after 1 comes 3.
    Seats().endPlayerList = {&Seat(0), &Seat(2)};
    Seat(0).ChangeState(PlayerState::PlayEnd);
    Seat(2).ChangeState(PlayerState::PlayEnd);
    EXPECT_EQ(Seats().GetNextTurnPlayer(&Seat(3)), &Seat(1));
    EXPECT_EQ(Seats().GetNextTurnPlayer(&Seat(1)), &Seat(3));
    // Seat 1 is added to the list without changing its state, so the three listed seats alone must
    // be enough to leave no next player.
    Seats().endPlayerList.push_back(&Seat(1));
    EXPECT_EQ(Seats().GetNextTurnPlayer(&Seat(3)), nullptr);
}

TEST_F(TurnRules, AnAIMatchEndsForTheUserWhenTheUserFinishes) {
    StartMatch(GameType::AI, 4, {Player(0)});
    ASSERT_EQ(Seat(0).userId, 0);
    ASSERT_FALSE(Seat(0).isAI);
    for (int t = 2; t <= 4; ++t) Place(0, t, 1, 19);
    Seat(0).goalInMarkerCount = 3;
    // Two steps short of the goal, so the two played next brings in the fourth token and finishes
    // the user.
    Place(0, 1, 1, 17);
    Play(2);
    EXPECT_EQ(Seat(0).rank, 1);
    EXPECT_TRUE(observer.aiResultSent);
    EXPECT_EQ(observer.matchOverCount, 1);
    // The computers do not play on.
    const auto events = observer.events.size();
    // Long enough for a computer to roll, which it would do within 120 steps of its turn starting;
    // an unchanged log means nobody played.
    Step(600);
    EXPECT_EQ(observer.events.size(), events);
}

TEST_F(TurnRules, ATapOnTheDieNeverRollsForAComputer) {
    StartMatch(GameType::AI, 4, {Player(0)});
    Place(0, 1, 1, 3);
    Play(3);  // the user passes the turn to computer 1
    ASSERT_EQ(TurnSeat(), 1);
    ASSERT_TRUE(Seat(1).isAI);
    Dice().RollDice(false);
    // Still rollable means the call was ignored and the computer's own roll is yet to come.
    EXPECT_TRUE(Seat(1).isRollable());
    // The computer rolls by itself half a second after its turn started.
    ASSERT_TRUE(StepUntil([&] { return !Seat(1).isRollable(); }, 120));
    // Only the beginning is compared, because the value the computer rolls is not scripted.
    EXPECT_EQ(observer.events.back().rfind("roll 1", 0), 0u);
}

TEST_F(TurnRules, AutomaticRollingRollsForEverySeatButLeavesTheChoice) {
    StartLocal(2);
    Place(0, 1, 1, 3);
    Place(0, 2, 1, 5);
    Seats().SetAutoRollPlayers(true);
    ScriptDice({2});
    ASSERT_TRUE(StepUntil([&] { return Seat(0).isMovable(); }, 120));
    // A long wait with the choice open, to show that automatic rolling does not pick a token as
    // well.
    Step(120);
    EXPECT_TRUE(Seat(0).isMovable());  // two tokens can move: the person chooses
    Token(0, 2).OnClick();
    ASSERT_TRUE(Settle());
    // In a two-player match list position 1 is the empty seat, so the turn goes from seat 0 to
    // seat 2.
    EXPECT_EQ(TurnSeat(), 2);
    ASSERT_TRUE(StepUntil([&] { return !Seat(2).isRollable(); }, 60));
    Seats().SetAutoRollPlayers(false);
    // Switching automatic rolling off must also drop the seat's routine, or a roll could still
    // follow.
    EXPECT_FALSE(Seat(0).autoRollRoutine);
}

}  // namespace
