#pragma once
// A whole match stepped on a MatchState: start, roll (drawn from a caller's random source or
// given), move, next turn. Each step checks that it is its time and returns what happened; a
// refused step changes nothing. Built on BoardRules and TurnRules, like the client's match.
#include <optional>
#include <vector>

#include "board/IDieRandom.h"
#include "board/MatchState.h"

namespace MatchRules {

// A match on `board` with one seat per position; `played[k]` says whether position k is taken
// (its area is k + 1). Positions beyond the board's areas are dropped.
MatchState NewMatch(const BoardTopology& board, const std::vector<bool>& played);

// Gives the first turn to the first played seat; false when no seat can play.
bool StartMatch(MatchState& state);

// Draws the turn seat's value (weighted while all its tokens are at home) and applies it.
RollEvents RollDie(MatchState& state, IDieRandom& random, const TurnRules::DieWeighting& weighting = {});
// Applies a value decided elsewhere (1..6): counts sixes, ends the turn on the third, else lists
// the tokens that may move and whether one moves without a choice.
RollEvents ApplyRoll(MatchState& state, int die);

// Moves one of the choosable tokens of the turn seat with the die of the turn.
MoveEvents ApplyMove(MatchState& state, int token);

// Ends the turn: the same seat rolls again when its move earned it, otherwise the next seat
// rolls and the count of sixes starts again. Returns the seat that plays, none when it is over.
std::optional<int> AdvanceTurn(MatchState& state);

// The turn order as TurnRules sees it.
std::vector<TurnRules::SeatTurn> SeatTurns(const MatchState& state);

}  // namespace MatchRules
