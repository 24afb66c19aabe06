#pragma once
// The turn rules as plain functions of plain values: the die and its weighting, what a roll lets
// a seat do, the third six, extra rolls, finishing ranks and the turn order. The client's match
// controller and the server's match (MatchRules) both decide with these.
#include <optional>
#include <vector>

#include "board/BoardPosition.h"
#include "board/IDieRandom.h"

namespace TurnRules {

inline constexpr int DiceMaxValue = 6;
// Sixes in one turn that are still played; the next one ends the turn unplayed.
inline constexpr int DiceMaxValueLimit = 2;
inline constexpr int TokensPerSeat = BoardPosition::TokensPerSeat;

// --- the die ------------------------------------------------------------------------------
struct DieWeighting {
    float defaultDiceRatio = 0.16666f;
    float increaseStartRatioPercent = 10.f;
};

struct DieDraw {
    int value = 1;
    bool weightGrows = false;  // the seat's bias goes up by one
};

// A seat with every token in its yard draws with a bias that grows with each roll below six;
// any other seat draws uniformly and keeps its bias.
DieDraw DrawDie(int tokensInYard, int diceWeight, IDieRandom& random, const DieWeighting& weighting = {});

// The sixes of the turn after a roll of `die`.
constexpr int CountSix(int sixesInTurn, int die) {
    return die == DiceMaxValue ? sixesInTurn + 1 : sixesInTurn;
}
// The roll just counted was the third six of the turn: it ends the turn unplayed.
constexpr bool IsThirdSix(int sixesInTurn) {
    return sixesInTurn > DiceMaxValueLimit;
}

// --- after a roll -------------------------------------------------------------------------
enum class RollAction {
    Pass,      // no token can use the value: the turn passes, a six included
    AutoMove,  // exactly one way to play it: `token` moves at once
    Choose,    // the seat chooses among `choosable`
};

struct RollDecision {
    RollAction action = RollAction::Pass;
    int token = -1;
    std::vector<int> choosable;  // tokens the seat may move, in token order
};

// movable: tokens on the board that can use the die, in token order; firstYardToken: the first
// token still in the yard, or -1. With a six and nothing movable the first yard token leaves.
RollDecision DecideRoll(const std::vector<int>& movable, int firstYardToken, int die);
RollDecision DecideRoll(const BoardPosition& position, int area, int die);

// --- after a move -------------------------------------------------------------------------
enum class ExtraRoll { None, Goal, Capture, Six };

// Why the mover plays again, if it does: a token reaching the goal while the seat still has
// tokens to bring home, a capture, or a six; bringing the last token home ends the seat's play.
ExtraRoll ExtraRollFor(bool reachedGoal, bool captured, int die, bool seatFinished);

// The seat brings its last token home with this goal.
constexpr bool FinishesSeat(int tokensInGoal) {
    return tokensInGoal == TokensPerSeat;
}
// The rank of a seat that finishes after finishedBefore others: 1 for the first.
constexpr int RankOnFinish(int finishedBefore) {
    return finishedBefore + 1;
}
// One unfinished seat is left: the match is over and that seat keeps rank 0.
constexpr bool MatchOver(int finishedCount, int seatCount) {
    return finishedCount + 1 == seatCount;
}

// --- turn order ---------------------------------------------------------------------------
struct SeatTurn {
    bool played = false;  // an empty position never plays
    bool finished = false;
};

// The position that plays after `after` (none: the first played seat from position 0), skipping
// empty and finished seats; none when the match is over.
std::optional<int> NextTurnSeat(const std::vector<SeatTurn>& seats, std::optional<int> after,
                                int finishedCount, int seatCount);

}  // namespace TurnRules
