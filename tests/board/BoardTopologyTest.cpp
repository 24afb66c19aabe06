/*
 * Checks the cell graph and the geometry of boards with four to six areas. Cells are named by area
 * and index, turned into ids with Find, and followed through LandingCell, StepsBetween or the next
 * links. Areas count from 1, and an id of -1 means no such cell or no legal landing. Together the
 * cases fix the layout: index 0 is the yard, 1 to 13 the shared ring with the arrow at 7 and the
 * start at 9, 14 to 18 the home column and 19 the goal.
 */
#include <cmath>
#include <optional>
#include <set>

#include <gtest/gtest.h>

#include "board/BoardTopology.h"

namespace {

struct Spot {
    int area;
    int index;
};

// The case list fills these in order: board size, moving area, die value, start cell, expected
// cell. An empty want means the move has no landing, so LandingCell must return -1.
struct LandingCase {
    int areas;
    int mover;
    int die;
    Spot from;
    std::optional<Spot> want;
};

class Landing : public testing::TestWithParam<LandingCase> {};

TEST_P(Landing, FollowsTheMoversPath) {
    const LandingCase& c = GetParam();
    BoardTopology board(c.areas);
    const int from = board.Find(c.from.area, c.from.index);
    const int got = board.LandingCell(from, c.mover, c.die);
    if (!c.want) {
        EXPECT_EQ(got, -1);
        return;
    }
    // Ends the test here on -1, which must not reach Cell below as an id.
    ASSERT_GE(got, 0);
    EXPECT_EQ(board.Cell(got).area, c.want->area);
    EXPECT_EQ(board.Cell(got).index, c.want->index);
}

// Crossing a border: from 1:12 a 4 steps over 1:13, 2:1 and 2:2 to 2:3. At the arrow the path
// depends on the mover: from 1:6 by 3, area 2 goes 7, 8, 9 while area 1 goes 7, 14, 15. From 1:17
// a 2 hits the goal at 19, and a 3 would overshoot it.
INSTANTIATE_TEST_SUITE_P(
    Cases, Landing,
    testing::Values(LandingCase{4, 1, 6, {1, 0}, Spot{1, 9}},  // leaving the yard is one step onto the start
                    LandingCase{4, 3, 6, {3, 0}, Spot{3, 9}},
                    LandingCase{4, 1, 5, {1, 0}, std::nullopt},  // only a six leaves the yard
                    LandingCase{4, 1, 1, {1, 0}, std::nullopt}, LandingCase{4, 1, 3, {1, 9}, Spot{1, 12}},
                    LandingCase{4, 1, 4, {1, 12}, Spot{2, 3}},  // across the border into the next area
                    LandingCase{4, 4, 2, {4, 13}, Spot{1, 2}},  // the last area wraps to the first
                    LandingCase{6, 6, 2, {6, 13}, Spot{1, 2}}, LandingCase{5, 5, 1, {5, 13}, Spot{1, 1}},
                    LandingCase{4, 2, 3, {1, 6}, Spot{1, 9}},   // another seat passes area 1's arrow
                    LandingCase{4, 1, 3, {1, 6}, Spot{1, 15}},  // the owner turns into its home column
                    LandingCase{4, 1, 1, {1, 7}, Spot{1, 14}}, LandingCase{4, 2, 1, {1, 7}, Spot{1, 8}},
                    LandingCase{4, 1, 2, {1, 17}, Spot{1, 19}},  // the goal needs the exact count
                    LandingCase{4, 1, 3, {1, 17}, std::nullopt}, LandingCase{4, 1, 6, {1, 17}, std::nullopt},
                    LandingCase{4, 1, 6, {1, 7}, Spot{1, 19}},    // from the arrow straight into the goal
                    LandingCase{4, 1, 1, {1, 19}, std::nullopt},  // nothing after the goal
                    LandingCase{6, 3, 6, {3, 5}, Spot{3, 17}}));

TEST(BoardTopology, StepsFromStartToArrowAndGoalGrowWithTheAreas) {
    for (int areas = 4; areas <= 6; ++areas) {
        BoardTopology board(areas);
        for (int area = 1; area <= areas; ++area) {
            const int start = board.StartCell(area);
            // From the start at 9 it is 4 steps to 13, then 13 for each other area, then 7 to the
            // arrow: 4 + 39 + 7 = 50 with four areas and 76 with six.
            EXPECT_EQ(board.StepsBetween(start, board.ArrowCell(area), area), 4 + 13 * (areas - 1) + 7);
            EXPECT_EQ(board.StepsBetween(board.ArrowCell(area), board.GoalCell(area), area), 6);
            // Stepping the whole way one die value at a time ends exactly on the goal.
            int cell = start;
            int steps = 0;
            while (cell != board.GoalCell(area)) {
                cell = board.LandingCell(cell, area, 1);
                ASSERT_GE(cell, 0);
                ++steps;
            }
            EXPECT_EQ(steps, 4 + 13 * (areas - 1) + 7 + 6);
        }
    }
}

TEST(BoardTopology, TrackIsOneRingThroughEveryArea) {
    for (int areas = 4; areas <= 6; ++areas) {
        BoardTopology board(areas);
        std::set<int> seen;
        int cell = board.FirstCell(1);
        for (int i = 0; i < 13 * areas; ++i) {
            // insert reports false for an id already in the set, so a ring that closes too early
            // fails here. The check after the loop catches one that is too long.
            EXPECT_TRUE(seen.insert(cell).second);
            cell = board.Cell(cell).next;
            ASSERT_GE(cell, 0);
        }
        EXPECT_EQ(cell, board.FirstCell(1));
    }
}

TEST(BoardTopology, EveryAreaHasItsCellKinds) {
    BoardTopology board(5);
    for (int area = 1; area <= 5; ++area) {
        for (int slot = 0; slot < 4; ++slot) {
            const BoardCell& yard = board.Cell(board.YardCell(area, slot));
            EXPECT_EQ(yard.type, CellType::Spawn);
            EXPECT_EQ(yard.index, 0);
            EXPECT_EQ(yard.next, -1);
        }
        EXPECT_EQ(board.Cell(board.StartCell(area)).type, CellType::StartPoint);
        EXPECT_EQ(board.Cell(board.Find(area, 4)).type, CellType::Star);
        const BoardCell& arrow = board.Cell(board.ArrowCell(area));
        EXPECT_EQ(arrow.type, CellType::Arrow);
        // The arrow carries a second link into the home column, matching the owner's turn from 7
        // to 14 in the landing cases.
        EXPECT_EQ(arrow.conditionNext, board.Find(area, 14));
        for (int i = 14; i < 19; ++i) EXPECT_EQ(board.Cell(board.Find(area, i)).type, CellType::Color);
        EXPECT_EQ(board.Cell(board.GoalCell(area)).type, CellType::Goal);
        EXPECT_EQ(board.Cell(board.GoalCell(area)).next, -1);
    }
    // Each lookup is one past an end: area 6 of 5, index 20 after the goal at 19, yard slot 4
    // after slots 0 to 3.
    EXPECT_EQ(board.Find(6, 9), -1);
    EXPECT_EQ(board.Find(1, 20), -1);
    EXPECT_EQ(board.Find(1, 0, 4), -1);
}

TEST(BoardTopology, CellsLieApartInsideTheSquare) {
    for (int areas = 4; areas <= 6; ++areas) {
        BoardTopology board(areas);
        const float half = BoardTopology::BoardSize / 2;
        const auto& cells = board.Cells();
        for (const auto& a : cells) {
            // Positions are cell centres measured from the middle of the board, so half a cell is
            // added to reach the outer edge.
            EXPECT_LE(std::abs(a.x) + board.CellSize() / 2, half + 0.01f);
            EXPECT_LE(std::abs(a.y) + board.CellSize() / 2, half + 0.01f);
            for (const auto& b : cells) {
                if (a.id >= b.id) continue;
                const float d = std::hypot(a.x - b.x, a.y - b.y);
                EXPECT_GT(d, board.CellSize() * 0.8f)
                    << areas << " areas: " << a.area << ":" << a.index << " and " << b.area << ":" << b.index;
            }
        }
    }
}

TEST(BoardTopology, EveryYardDiscLeavesTheTrackCellsBesideItClear) {
    for (int areas = 4; areas <= 6; ++areas) {
        BoardTopology board(areas);
        for (int area = 1; area <= areas; ++area) {
            const float r = board.YardRadius(area);
            EXPECT_GT(r, board.CellSize() * 1.5f);  // still holds its four tokens
            for (const auto& c : board.Cells()) {
                if (c.type == CellType::Spawn) continue;
                const float d = std::hypot(c.x - board.YardCentreX(area), c.y - board.YardCentreY(area));
                // Treats the cell as a circle of 0.44 cell sizes; what remains of the distance
                // must still cover the yard's radius.
                EXPECT_GE(d - board.CellSize() * 0.44f, r)
                    << areas << " areas, yard " << area << " reaches " << c.area << ":" << c.index;
            }
        }
    }
}

TEST(BoardTopology, AreaOneIsAtTheBottomAndFourAreasMakeTheCross) {
    BoardTopology board(4);
    // y grows downwards, so a large positive y is the bottom of the board.
    EXPECT_GT(board.Cell(board.ArrowCell(1)).y, 300.f);
    EXPECT_LT(board.Cell(board.ArrowCell(3)).y, -300.f);
    EXPECT_LT(board.Cell(board.ArrowCell(2)).x, -300.f);  // clockwise travel: the left arm is next
    // 720 times 0.96 spread over 15 cells gives 46.08.
    EXPECT_NEAR(board.CellSize(), 720.f * 0.96f / 15.f, 0.01f);
}

TEST(BoardTopology, SeatCountsPickTheBoard) {
    EXPECT_EQ(BoardTopology::AreasForSeats(2), 4);
    EXPECT_EQ(BoardTopology::AreasForSeats(4), 4);
    EXPECT_EQ(BoardTopology::AreasForSeats(5), 5);
    EXPECT_EQ(BoardTopology::AreasForSeats(6), 6);
}

}  // namespace
