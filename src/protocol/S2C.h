/*
 * Keeps the server message ids in one table macro, which takes another macro X and applies it to
 * each name and number. The enum below is generated from it, and so are the cases of S2CName, so a
 * new row reaches both at once. Numbers must be unique, since a repeated one would give the switch
 * two equal cases and stop the build. None and __MAX__ are ordinary rows too, so 691 is logged as
 * __MAX__; that value is one above the highest message id.
 */
#pragma once
// Ids of the server's messages (the header's pktId); an answer has the id of its request.
#include <cstdint>
#include <string>

// clang-format off
#define DORVANI_S2C_IDS(X)             \
    X(None, 0)                         \
    X(SC_PACK_ERROR_CODE, 24)          \
    X(SC_CLIENT_ALIVE_RET, 77)         \
    X(SC_ENCRYPT_KEY_RES, 101)         \
    X(SC_LOGIN_RES, 104)               \
    X(SC_MEMBER_REGIST_RES, 105)       \
    X(SC_MEMBER_EDIT_RES, 106)         \
    X(SC_USER_GAME_INFO, 108)          \
    X(SC_USER_MONEY_INFO, 109)         \
    X(SC_ROOM_MAKE_RES, 110)           \
    X(SC_ROOM_JOIN_RES, 111)           \
    X(SC_ROOM_MATCH_RES, 112)          \
    X(SC_ROOM_MATCH_EXIT_RES, 113)     \
    X(SC_ROOM_GAME_START_ERR, 115)     \
    X(SC_ROOM_INFO_SND, 120)           \
    X(SC_ROOM_GAME_START, 121)         \
    X(SC_GAME_TURN_DICE_READY, 200)    \
    X(SC_GAME_DICE_RESULT, 201)        \
    X(SC_GAME_SELECT_MARKER, 202)      \
    X(SC_GAME_SELECT_MARKER_ERR, 203)  \
    X(SC_GAME_MARKER_MOVE, 204)        \
    X(SC_GAME_WAIT_POINT_DEC, 205)     \
    X(SC_GAME_TURN_FINISH, 206)        \
    X(SC_GAME_DICE_AUTO_ROLL, 210)     \
    X(SC_GAME_PLAYER_GIVEUP, 220)      \
    X(SC_GAME_PLAYER_FINISH, 221)      \
    X(SC_GAME_OVER, 222)               \
    X(SC_ROOM_REJOIN_INFO, 230)        \
    X(SC_ROOM_PLAY_INFO, 231)          \
    X(SC_ROOM_CHAT, 240)               \
    X(SC_PLAY_COM_START_RES, 300)      \
    X(SC_PLAY_COM_END_RES, 301)        \
    X(SC_BUDDIES_LIST_INFO, 400)       \
    X(SC_BUDDIES_LIST_DONE, 401)       \
    X(SC_BUDDIES_REGIST_RES, 402)      \
    X(SC_BUDDIES_ACCEPT_RES, 403)      \
    X(SC_BUDDIES_DELETE_RES, 404)      \
    X(SC_BUDDY_INVITE_RES, 410)        \
    X(SC_BUDDY_INVITE_SND, 411)        \
    X(SC_LOBBY_ENTER_RES, 500)         \
    X(SC_DAILY_BONUS_RES, 501)         \
    X(SC_ADS_REWARD_RES, 502)          \
    X(SC_SPIN_RES, 510)                \
    X(SC_CONNECTACCOUNT_RES, 690)      \
    X(__MAX__, 691)
// clang-format on

#define DORVANI_ID_ENUMERATOR(name, value) name = value,
// The 16-bit underlying type bounds the table: a row above 65535 would not compile.
enum class S2C : std::uint16_t { DORVANI_S2C_IDS(DORVANI_ID_ENUMERATOR) };
#undef DORVANI_ID_ENUMERATOR

// The id's name for the log, or its number when the table has no such id.
std::string S2CName(int id);
// A scoped enum does not convert to int by itself, so this overload casts and calls the int
// version. A value cast from an unlisted number works as well: 114 gives "114".
inline std::string S2CName(S2C id) {
    return S2CName(static_cast<int>(id));
}
