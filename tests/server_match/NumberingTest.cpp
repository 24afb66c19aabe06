/*
 * Checks the server's number scheme with worked values: where seats sit, how tokens and cells are
 * numbered, and how a client's view of the zones is rotated.
 */
#include <gtest/gtest.h>

#include "server/match/ServerNumbering.h"

using namespace server::match;

TEST(ServerNumbering, TwoSeatsFaceAcrossTheBoard) {
    EXPECT_EQ(PositionOfOrder(0, 2), 0);
    EXPECT_EQ(PositionOfOrder(1, 2), 2);
    EXPECT_EQ(PositionOfOrder(3, 4), 3);
}

TEST(ServerNumbering, TokensAndCellsCarryTheirZone) {
    const BoardTopology board(4);
    // Zone times ten plus the token index counted from one: zone 2, index 2 gives 23.
    EXPECT_EQ(ServerToken(2, 2), 23);
    EXPECT_EQ(ServerCell(board, board.Find(2, 14)), 214);
    EXPECT_EQ(ServerCell(board, board.YardCell(3, 1)), 0);
    const auto ref = ParseServerToken(23, 4);
    ASSERT_TRUE(ref);
    EXPECT_EQ(ref->zone, 2);
    EXPECT_EQ(ref->token, 2);
    EXPECT_FALSE(ParseServerToken(25, 4));
    EXPECT_FALSE(ParseServerToken(51, 4));
    EXPECT_FALSE(ParseServerToken(0, 4));
}

TEST(ServerNumbering, EachClientSeesItsOwnZoneAsAreaOne) {
    EXPECT_EQ(ClientArea(3, 3, 4), 1);
    EXPECT_EQ(ClientArea(4, 3, 4), 2);
    // Counted round from the client's own zone: (1 - 3 + 4) % 4 + 1 is 3.
    EXPECT_EQ(ClientArea(1, 3, 4), 3);
    EXPECT_EQ(ClientArea(2, 3, 4), 4);
}
