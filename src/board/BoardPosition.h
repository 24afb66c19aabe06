#pragma once
// Where every token of a match stands, as cell ids of one BoardTopology. Seats are named by their
// area (1..areaCount), tokens by their number 0..3 within the seat.
#include <array>
#include <vector>

#include "board/BoardTopology.h"

struct TokenRef {
    int area = 0;
    int token = 0;  // 0..3
    bool operator==(const TokenRef&) const = default;
};

class BoardPosition {
public:
    static constexpr int TokensPerSeat = 4;

    explicit BoardPosition(const BoardTopology& board) : m_board(&board) {}

    const BoardTopology& Board() const { return *m_board; }

    // A played seat starts with its tokens on its own yard cells.
    void AddSeat(int area);
    bool HasSeat(int area) const;
    int TokenCell(int area, int token) const;
    void SetTokenCell(int area, int token, int cell);
    void SendHome(int area, int token);

    // Tokens standing on a cell, seats in area order, tokens in number order.
    std::vector<TokenRef> TokensOn(int cell) const;
    int TokensInGoal(int area) const;
    int TokensInYard(int area) const;

private:
    bool InRange(int area, int token) const;

    const BoardTopology* m_board;
    std::array<std::array<int, TokensPerSeat>, BoardTopology::MaxAreas> m_cells{{{-1, -1, -1, -1},
                                                                                 {-1, -1, -1, -1},
                                                                                 {-1, -1, -1, -1},
                                                                                 {-1, -1, -1, -1},
                                                                                 {-1, -1, -1, -1},
                                                                                 {-1, -1, -1, -1}}};
};
