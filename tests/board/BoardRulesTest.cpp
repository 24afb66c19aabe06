/*
 * Checks the rules of the board on small positions set up by hand: where a token may land, which
 * tokens a die lets a seat choose, and what a move changes. Each test builds its own fixture,
 * whose seats begin with their tokens in the yard, and places just the tokens it needs. The first
 * two groups are tables that query a position; the later tests apply moves and leave a seat empty.
 */
#include <vector>

#include <gtest/gtest.h>

#include "board/BoardRules.h"

namespace {

struct Placed {
    int area;
    int token;
    int index;  // inside the token's own area unless cellArea is given
    int cellArea = 0;
};

class RulesFixture {
public:
    explicit RulesFixture(int areas = 4, std::vector<int> seats = {1, 2, 3, 4})
        : board(areas), position(board) {
        for (int area : seats) position.AddSeat(area);
    }
    // A cellArea of 0 falls back to the token's own area: {2, 0, 3} stands on index 3 of area 2,
    // and {1, 0, 3, 2} puts a token of seat 1 on that same cell.
    void Place(const Placed& p) {
        position.SetTokenCell(p.area, p.token, board.Find(p.cellArea ? p.cellArea : p.area, p.index));
    }
    // The board must be declared before the position, which is constructed from it.
    BoardTopology board;
    BoardPosition position;
};

struct LandingTestCase {
    const char* what;
    std::vector<Placed> placed;
    int cellArea;
    int cellIndex;
    int mover;
    bool canLand;
    int backHome;
};

class LandingTestTable : public testing::TestWithParam<LandingTestCase> {};

TEST_P(LandingTestTable, BlockadesAndCaptures) {
    const auto& c = GetParam();
    RulesFixture f;
    for (const auto& p : c.placed) f.Place(p);
    const auto test = BoardRules::TestLanding(f.position, f.board.Find(c.cellArea, c.cellIndex), c.mover);
    EXPECT_EQ(test.canLand, c.canLand) << c.what;
    EXPECT_EQ(test.backHomeCount, c.backHome) << c.what;
}

// Two tokens of one other seat close an ordinary cell, and a refused landing sends nobody home. On
// the star (index 4) and the start cell (index 9) others neither block nor get captured.
INSTANTIATE_TEST_SUITE_P(
    Cases, LandingTestTable,
    testing::Values(
        LandingTestCase{"empty capture cell", {}, 2, 3, 1, true, 0},
        LandingTestCase{"one other token is captured", {{2, 0, 3}}, 2, 3, 1, true, 1},
        LandingTestCase{"two tokens of one seat block", {{2, 0, 3}, {2, 1, 3}}, 2, 3, 1, false, 0},
        LandingTestCase{"the owner joins its blockade", {{2, 0, 3}, {2, 1, 3}}, 2, 3, 2, true, 0},
        LandingTestCase{"own tokens are not captured", {{1, 0, 3, 2}}, 2, 3, 1, true, 0},
        LandingTestCase{"the arrow is a capture cell", {{3, 0, 7, 2}}, 2, 7, 1, true, 1},
        LandingTestCase{"a star is safe", {{2, 0, 4}, {2, 1, 4}}, 2, 4, 1, true, 0},
        LandingTestCase{"a start cell is safe", {{2, 0, 9}, {3, 1, 9, 2}}, 2, 9, 1, true, 0},
        LandingTestCase{"one other token beside an own token", {{2, 0, 3}, {1, 2, 3, 2}}, 2, 3, 1, true, 1}));

struct MovableCase {
    const char* what;
    std::vector<Placed> placed;
    int die;
    std::vector<int> movable;    // tokens of seat 1
    std::vector<int> choosable;  // movable or startable
};

class MovableTable : public testing::TestWithParam<MovableCase> {};

TEST_P(MovableTable, ForSeatOne) {
    const auto& c = GetParam();
    RulesFixture f;
    for (const auto& p : c.placed) f.Place(p);
    EXPECT_EQ(BoardRules::MovableTokens(f.position, 1, c.die), c.movable) << c.what;
    EXPECT_EQ(BoardRules::ChoosableTokens(f.position, 1, c.die), c.choosable) << c.what;
}

// From index 12 of area 1, a 3 leads to index 2 of area 2, a 4 to index 3 and a 5 to the star at
// index 4; so a blockade on index 2 stops the 3 but not the 4. The goal is index 19 and needs an
// exact throw: 17 + 3 overshoots, while the token on 9 can move. Yard tokens become choosable only
// with a six.
INSTANTIATE_TEST_SUITE_P(
    Cases, MovableTable,
    testing::Values(
        MovableCase{"all home with a six: startable, not movable", {}, 6, {}, {0, 1, 2, 3}},
        MovableCase{"all home with a five: nothing", {}, 5, {}, {}},
        MovableCase{"blocked by a blockade", {{1, 0, 12}, {2, 0, 2}, {2, 1, 2}}, 3, {}, {}},
        MovableCase{
            "the same two tokens on a star do not block", {{1, 0, 12}, {2, 0, 4}, {2, 1, 4}}, 5, {0}, {0}},
        MovableCase{"passing over a blockade is allowed", {{1, 0, 12}, {2, 0, 2}, {2, 1, 2}}, 4, {0}, {0}},
        MovableCase{"too far for the goal", {{1, 0, 17}, {1, 1, 9}}, 3, {1}, {1}},
        MovableCase{"in the goal never moves", {{1, 0, 19}}, 6, {}, {1, 2, 3}}));

TEST(BoardRules, ApplyMoveCapturesAndReachesTheGoal) {
    RulesFixture f;
    f.Place({1, 0, 12});
    f.Place({2, 3, 2});
    // The 3 carries the token from index 12 to index 2 of area 2, where seat 2's lone token is
    // captured and put back on its own yard cell.
    auto r = BoardRules::ApplyMove(f.position, 1, 0, 3);
    EXPECT_EQ(r.to, f.board.Find(2, 2));
    ASSERT_EQ(r.captured.size(), 1u);
    EXPECT_EQ(r.captured[0], (TokenRef{2, 3}));
    EXPECT_EQ(f.position.TokenCell(2, 3), f.board.YardCell(2, 3));
    EXPECT_FALSE(r.reachedGoal);

    f.Place({1, 1, 16});
    // 16 + 3 = 19 hits the goal exactly.
    r = BoardRules::ApplyMove(f.position, 1, 1, 3);
    EXPECT_TRUE(r.reachedGoal);
    EXPECT_EQ(f.position.TokensInGoal(1), 1);

    r = BoardRules::ApplyMove(f.position, 1, 2, 5);  // a yard token without a six stays
    // A target of -1 reports that no move was made, and the position must be unchanged.
    EXPECT_EQ(r.to, -1);
    EXPECT_EQ(f.position.TokenCell(1, 2), f.board.YardCell(1, 2));
}

TEST(BoardRules, EmptySeatsHaveNoTokens) {
    RulesFixture f(4, {1, 3});
    EXPECT_TRUE(f.position.HasSeat(1));
    EXPECT_FALSE(f.position.HasSeat(2));
    EXPECT_EQ(f.position.TokensInYard(3), 4);
    // A six would make all four yard tokens of a seated player choosable, so the empty list comes
    // from the missing seat.
    EXPECT_TRUE(BoardRules::ChoosableTokens(f.position, 2, 6).empty());
}

}  // namespace
