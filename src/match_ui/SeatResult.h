#pragma once
// What a seat got at the end of a match: its rank (0: it never finished) and the coins won.
struct SeatResult {
    int rank = 0;
    int iRewardGameMoney = 0;
};
