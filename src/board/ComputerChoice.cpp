/*
 * Picks a token in one pass over the seat's tokens, asking the board where each would land and
 * BoardRules what that landing does; the position is only read.
 */
#include "board/ComputerChoice.h"

#include "board/BoardRules.h"

namespace ComputerChoice {

int ChooseToken(const BoardPosition& position, int area, int die) {
    const BoardTopology& board = position.Board();
    int fallback = -1;
    for (int t = 0; t < BoardPosition::TokensPerSeat; ++t) {
        const int cell = position.TokenCell(area, t);
        if (cell < 0 || board.Cell(cell).type == CellType::Goal) continue;
        const int landing = board.LandingCell(cell, area, die);
        if (landing < 0) continue;
        if (board.Cell(landing).type == CellType::Goal) return t;
        const BoardRules::LandingTest test = BoardRules::TestLanding(position, landing, area);
        if (test.backHomeCount > 0 || BoardRules::IsStartable(position, area, t, die)) return t;
        // Remembered rather than returned, so a later token can still win: if tokens 0 and 1
        // merely land and token 2 captures, the answer is 2.
        if (test.canLand && fallback < 0) fallback = t;
    }
    return fallback;
}

}  // namespace ComputerChoice
