#pragma once
// One match as the rules see it, with nothing of the screen: the seats by position, where every
// token stands, whose turn it is and how far the turn has got. MatchRules steps it; a server room
// owns one per match, next to the BoardTopology it was made for.
#include <optional>
#include <vector>

#include "board/BoardPosition.h"
#include "board/TurnRules.h"

struct MatchSeat {
    int area = 0;  // 1..areas; 0 for an empty position
    int rank = 0;  // finishing rank, 0 while the seat plays (and for the one left at the end)
    int diceWeight = 0;
    bool Played() const { return area > 0; }
    bool Finished() const { return rank > 0; }
};

enum class TurnPhase {
    Roll,     // the turn seat rolls
    Move,     // the turn seat chooses one of `choosable`
    TurnEnd,  // the roll or the move is done; AdvanceTurn gives the next seat
    Over,     // one unfinished seat is left
};

struct MatchState {
    explicit MatchState(const BoardTopology& board) : position(board) {}

    BoardPosition position;
    std::vector<MatchSeat> seats;  // by position, the turn order
    std::optional<int> turnSeat;   // position of the seat whose turn it is
    TurnPhase phase = TurnPhase::Roll;
    int die = 1;                   // the last value rolled
    int sixesInTurn = 0;           // sixes since the turn last passed to another seat
    std::vector<int> choosable;    // Move phase: the tokens the turn seat may move
    bool rollAgain = false;        // TurnEnd: the turn seat plays again
    std::vector<int> finishOrder;  // positions in the order they finished

    int SeatCount() const;
    const MatchSeat* TurnSeat() const;
};

// What a roll did.
struct RollEvents {
    bool accepted = false;  // false: not the time to roll, or no such value; nothing changed
    int die = 0;
    bool thirdSix = false;  // the turn ended unplayed
    TurnRules::RollDecision decision;
};

// What a move did.
struct MoveEvents {
    bool accepted = false;  // false: not the time to move, or not a token the seat may move
    int seat = -1;          // position of the mover
    int token = -1;
    int from = -1;  // cell ids
    int to = -1;
    std::vector<TokenRef> captured;  // sent home, by area and token
    bool reachedGoal = false;
    TurnRules::ExtraRoll extraRoll = TurnRules::ExtraRoll::None;
    int finishedRank = 0;  // the mover finished with this rank (0: it plays on)
    bool matchOver = false;
};
