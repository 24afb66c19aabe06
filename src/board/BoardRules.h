#pragma once
// The movement rules as plain functions of a board position and a die value: landing cells,
// blockades, captures and which tokens may move. The client's board and the server's match both
// decide with these.
#include <vector>

#include "board/BoardPosition.h"

namespace BoardRules {

// Tokens of one other seat on a capture cell that make a blockade.
inline constexpr int CellShieldMarkerCount = 2;

struct LandingTest {
    bool canLand = false;
    int backHomeCount = 0;  // tokens the move would send home
};

// Whether a token may end its move on a cell of that type where othersOnCell tokens of other seats
// stand. Two or more of them on a capture cell block it (count 0); one is captured (count 1); safe
// cells take anybody.
LandingTest TestLanding(CellType type, int othersOnCell);
// The same for a token of moverArea on a cell of the position.
LandingTest TestLanding(const BoardPosition& position, int cell, int moverArea);

// In the yard and the die shows a six.
bool IsStartable(const BoardPosition& position, int area, int token, int die);
// Standing on the track or in the home column with a landing cell it may end on.
bool IsMovable(const BoardPosition& position, int area, int token, int die);
// Movable tokens (not counting yard tokens), in token order.
std::vector<int> MovableTokens(const BoardPosition& position, int area, int die);
// Movable or startable: the tokens a seat may choose from.
std::vector<int> ChoosableTokens(const BoardPosition& position, int area, int die);

struct MoveResult {
    int from = -1;
    int to = -1;  // -1 when the token may not move
    std::vector<TokenRef> captured;
    bool reachedGoal = false;
};

// Moves a choosable token and sends the captured tokens home; an unchoosable token stays put
// and the result's `to` is -1.
MoveResult ApplyMove(BoardPosition& position, int area, int token, int die);

}  // namespace BoardRules
