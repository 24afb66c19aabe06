#pragma once
// The codes the server answers besides the client's own (0 success, 1 unknown account or taken
// nickname, 1103 packet version). The client shows any code it does not know as "ErrorCode : n".
#include <cstdint>

namespace server {

enum class ServerError : std::int16_t {
    Ok = 0,
    UnknownAccount = 1,       // SC_LOGIN_RES: the platform id has no account yet
    NicknameTaken = 1,        // SC_MEMBER_REGIST_RES: compared without case
    InvalidNickname = 2,      // outside the nickname rules
    LoginTypeRefused = 3,     // a platform type this server does not accept (PC_ID off, NONE)
    TooManyFailures = 4,      // too many failed logins from this address; try again later
    NotSignedIn = 5,          // the request needs a signed-in session
    AlreadySignedIn = 6,      // a second login or registration on one session
    BadRequest = 7,           // a field outside its range, or another account's id
    LimitReached = 8,         // no views, spins, doubles or paid games against the computer left today
    WaitNotOver = 9,          // the wait before the next view or spin has not passed
    NotFound = 10,            // no such account, request or buddy
    BuddyLimit = 11,          // the user's buddy list is full
    TargetBuddyLimit = 12,    // the other account's buddy list is full
    AlreadyBuddies = 13,      // already buddies, or a request is already pending
    TargetOffline = 14,       // the invitee is not signed in
    NotInRoom = 15,           // an invitation needs the inviter's room
    AlreadyRegistered = 16,   // the platform id already has an account
    IdentityTaken = 17,       // the platform id belongs to another account
    NoGameStarted = 18,       // the end of a game against the computer that never started
    KeyExchangeFirst = 19,    // a request before the key exchange
    OutOfPlace = 20,          // a second key exchange
    Unsupported = 21,         // a request this server does not serve (yet)
    SignedInElsewhere = 22,   // sent before closing a session whose account signed in again
    StoreFailure = 23,        // storage failed; nothing was changed
    ComTooSoon = 24,          // a game against the computer ended sooner than one can be played
    TargetRequestsFull = 25,  // the other account has too many buddy requests waiting
    RequestsFull = 26,        // too many of the user's own buddy requests are waiting
    PacketVersion = 1103,     // SC_ENCRYPT_KEY_RES: the client's packet version is not served
};

constexpr std::int16_t Code(ServerError e) {
    return static_cast<std::int16_t>(e);
}

}  // namespace server
