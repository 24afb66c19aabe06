/*
 * Runs a table of positions through ComputerChoice::ChooseToken, each with a die and the token
 * index expected, or -1 when no token can move.
 */
#include <gtest/gtest.h>

#include "board/ComputerChoice.h"

namespace {

struct ChoiceCase {
    const char* why;
    std::vector<std::pair<int, int>> own;     // token -> (area 1) cell index, 0 for the yard
    std::vector<std::pair<int, int>> others;  // area 2 tokens by cell index on area `otherArea`
    int otherArea;
    int die;
    int want;
};

class ComputerChoiceOrder : public testing::TestWithParam<ChoiceCase> {};

TEST_P(ComputerChoiceOrder, PrefersGoalThenCaptureOrStartThenAnyLanding) {
    const ChoiceCase& c = GetParam();
    const BoardTopology board(4);
    BoardPosition pos(board);
    pos.AddSeat(1);
    pos.AddSeat(2);
    // Tokens with index 0, like those a case does not list, are not placed and stay where AddSeat
    // left them.
    for (auto [token, index] : c.own)
        if (index > 0) pos.SetTokenCell(1, token, board.Find(1, index));
    int t = 0;
    // The first number of a pair is the area of the cell; the tokens are area 2's, numbered in
    // list order. Listing one cell twice therefore stacks two tokens into a blockade.
    for (auto [area, index] : c.others) pos.SetTokenCell(2, t++, board.Find(area, index));
    EXPECT_EQ(ComputerChoice::ChooseToken(pos, 1, c.die), c.want) << c.why;
}

// In the capture case a die of 1 takes token 0 from 10 to a free 11, but token 1 from 11 to the
// opponent on 12, so 1 is wanted.
INSTANTIATE_TEST_SUITE_P(
    Cases, ComputerChoiceOrder,
    testing::Values(ChoiceCase{"nothing can move", {}, {}, 2, 3, -1},
                    ChoiceCase{"a six takes the first yard token out", {}, {}, 2, 6, 0},
                    ChoiceCase{"the first token that can land", {{0, 10}, {1, 11}}, {}, 2, 1, 0},
                    ChoiceCase{
                        "a capture beats an earlier plain move", {{0, 10}, {1, 11}}, {{1, 12}}, 2, 1, 1},
                    ChoiceCase{"the goal beats a later capture", {{0, 17}, {1, 11}}, {{1, 13}}, 2, 2, 0},
                    ChoiceCase{"a blockade is passed over", {{0, 10}, {1, 2}}, {{1, 11}, {1, 11}}, 2, 1, 1}));

}  // namespace
