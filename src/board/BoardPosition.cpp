/*
 * Stores the cell of every token in a table with one row per area, at index area - 1, where -1
 * means not placed. The accessors check area and token through InRange, so bad arguments read as
 * -1 and writes with them are ignored.
 */
#include "board/BoardPosition.h"

bool BoardPosition::InRange(int area, int token) const {
    return area >= 1 && area <= m_board->AreaCount() && token >= 0 && token < TokensPerSeat;
}

// Calling it again for a seat already in play puts all its tokens back in the yard.
void BoardPosition::AddSeat(int area) {
    if (!InRange(area, 0)) return;
    for (int t = 0; t < TokensPerSeat; ++t) SendHome(area, t);
}

bool BoardPosition::HasSeat(int area) const {
    // AddSeat places all the tokens together, so token 0 stands for the whole seat.
    return InRange(area, 0) && m_cells[area - 1][0] >= 0;
}

int BoardPosition::TokenCell(int area, int token) const {
    return InRange(area, token) ? m_cells[area - 1][token] : -1;
}

void BoardPosition::SetTokenCell(int area, int token, int cell) {
    if (InRange(area, token) && m_board->IsValid(cell)) m_cells[area - 1][token] = cell;
}

void BoardPosition::SendHome(int area, int token) {
    if (InRange(area, token)) m_cells[area - 1][token] = m_board->YardCell(area, token);
}

std::vector<TokenRef> BoardPosition::TokensOn(int cell) const {
    std::vector<TokenRef> out;
    // Without this, a cell of -1 would match every token of the unplayed seats.
    if (cell < 0) return out;
    for (int area = 1; area <= m_board->AreaCount(); ++area)
        for (int t = 0; t < TokensPerSeat; ++t)
            if (m_cells[area - 1][t] == cell) out.push_back({area, t});
    return out;
}

int BoardPosition::TokensInGoal(int area) const {
    int n = 0;
    for (int t = 0; t < TokensPerSeat; ++t) {
        const int c = TokenCell(area, t);
        // The c >= 0 test keeps -1 away from the board lookup, so an unplayed or unknown area
        // counts 0.
        if (c >= 0 && m_board->Cell(c).type == CellType::Goal) ++n;
    }
    return n;
}

int BoardPosition::TokensInYard(int area) const {
    int n = 0;
    for (int t = 0; t < TokensPerSeat; ++t) {
        const int c = TokenCell(area, t);
        if (c >= 0 && m_board->Cell(c).type == CellType::Spawn) ++n;
    }
    return n;
}
