/*
 * Decides which tokens a die value can move and carries the move out. Yard tokens are judged by
 * IsStartable and tokens on the way by IsMovable, which asks the board for the landing cell and
 * TestLanding whether it is open. ApplyMove repeats these checks itself before it changes the
 * position, so callers need not ask first.
 */
#include "board/BoardRules.h"

namespace BoardRules {

LandingTest TestLanding(CellType type, int othersOnCell) {
    if (!IsCaptureCell(type)) return {true, 0};
    if (othersOnCell >= CellShieldMarkerCount) return {false, 0};
    return {true, othersOnCell};
}

LandingTest TestLanding(const BoardPosition& position, int cell, int moverArea) {
    const BoardTopology& board = position.Board();
    // The empty result means no landing.
    if (!board.IsValid(cell)) return {};
    int others = 0;
    for (const TokenRef& t : position.TokensOn(cell))
        if (t.area != moverArea) ++others;
    return TestLanding(board.Cell(cell).type, others);
}

bool IsStartable(const BoardPosition& position, int area, int token, int die) {
    const int cell = position.TokenCell(area, token);
    return cell >= 0 && position.Board().Cell(cell).type == CellType::Spawn &&
           die == BoardTopology::StartableDiceValue;
}

bool IsMovable(const BoardPosition& position, int area, int token, int die) {
    const BoardTopology& board = position.Board();
    const int cell = position.TokenCell(area, token);
    if (cell < 0) return false;
    const CellType type = board.Cell(cell).type;
    // Yard tokens belong to IsStartable, so no token is both movable and startable; tokens in the
    // goal are finished.
    if (type == CellType::Spawn || type == CellType::Goal) return false;
    const int landing = board.LandingCell(cell, area, die);
    return landing >= 0 && TestLanding(position, landing, area).canLand;
}

std::vector<int> MovableTokens(const BoardPosition& position, int area, int die) {
    std::vector<int> out;
    for (int t = 0; t < BoardPosition::TokensPerSeat; ++t)
        if (IsMovable(position, area, t, die)) out.push_back(t);
    return out;
}

std::vector<int> ChoosableTokens(const BoardPosition& position, int area, int die) {
    std::vector<int> out;
    for (int t = 0; t < BoardPosition::TokensPerSeat; ++t)
        if (IsMovable(position, area, t, die) || IsStartable(position, area, t, die)) out.push_back(t);
    return out;
}

MoveResult ApplyMove(BoardPosition& position, int area, int token, int die) {
    MoveResult result;
    result.from = position.TokenCell(area, token);
    // A refused move still reports `from`, while `to` stays -1 and the position is untouched.
    if (!IsMovable(position, area, token, die) && !IsStartable(position, area, token, die)) return result;
    const BoardTopology& board = position.Board();
    result.to = board.LandingCell(result.from, area, die);
    if (IsCaptureCell(board.Cell(result.to).type)) {
        // TokensOn returns its own list, so sending tokens home inside the loop does not disturb
        // the iteration.
        for (const TokenRef& t : position.TokensOn(result.to)) {
            if (t.area == area) continue;
            result.captured.push_back(t);
            position.SendHome(t.area, t.token);
        }
    }
    position.SetTokenCell(area, token, result.to);
    result.reachedGoal = board.Cell(result.to).type == CellType::Goal;
    return result;
}

}  // namespace BoardRules
