#pragma once
// The codes rooms and matches answer with. They sit above the account and lobby codes so that
// both can travel in one SC_PACK_ERROR_CODE; the client shows each as "ErrorCode : n".
#include <cstdint>

namespace server::match {

enum class MatchError : std::int16_t {
    Ok = 0,
    // Rooms and matching.
    BadBetIndex = 40,    // no such row of the stake table
    BadSeatCount = 41,   // a room has 2 or 4 seats
    BadGameMode = 42,    // neither CLASSIC nor POPULAR
    LowMoney = 43,       // the stake is above the user's coins
    AlreadyInRoom = 44,  // the user is already in a room or a match
    RoomNotFound = 45,   // no friend room has that number
    RoomFull = 46,       // every seat of the room is taken
    RoomStarted = 47,    // the room's match has begun
    NotInRoom = 48,      // the request needs a room
    NotHost = 49,        // only the room's host may start it
    TooFewPlayers = 50,  // a friend room starts with two or more users
    StakeFailed = 51,    // the stakes could not be taken; nobody paid
    // The running match.
    NotInMatch = 60,      // the sender has no seat in a running match
    NotYourTurn = 61,     // another seat has the turn
    OutOfPhase = 62,      // not the time for this step (a repeat included)
    NotOffered = 63,      // that token was not offered
    NoChance = 64,        // buying a face is for POPULAR matches only
    LowCrystals = 65,     // the face costs more crystals than the user has
    WrongCheckCode = 66,  // the turn's check code does not match
    BadValue = 67,        // a field outside its range
    MatchOver = 68,       // the match has ended
};

constexpr std::int16_t Code(MatchError e) {
    return static_cast<std::int16_t>(e);
}

}  // namespace server::match
