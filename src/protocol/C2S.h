#pragma once
// Ids of the client's requests (the header's pktId). Answers carry the id of their request.
#include <cstdint>
#include <string>

// clang-format off
#define DORVANI_C2S_IDS(X)              \
    X(None, 0)                          \
    X(CS_CLIENT_ALIVE_SND, 74)          \
    X(CS_ENCRYPT_KEY_REQ, 101)          \
    X(CS_LOGIN_REQ, 104)                \
    X(CS_MEMBER_REGIST_REQ, 105)        \
    X(CS_MEMBER_EDIT_REQ, 106)          \
    X(CS_MY_BUDDY_ID_REGIST, 107)       \
    X(CS_ROOM_MAKE_REQ, 110)            \
    X(CS_ROOM_JOIN_REQ, 111)            \
    X(CS_ROOM_MATCH_REQ, 112)           \
    X(CS_ROOM_EXIT_REQ, 113)            \
    X(CS_ROOM_GAME_START_REQ, 120)      \
    X(CS_GAME_LOAD_FIN, 199)            \
    X(CS_GAME_GAUGE_ACTION, 200)        \
    X(CS_GAME_DICE_ROLL, 201)           \
    X(CS_GAME_SELECT_MARKER, 202)       \
    X(CS_GAME_TURN_NEXT, 203)           \
    X(CS_GAME_DICE_AUTO_ROLL, 210)      \
    X(CS_ROOM_PLAY_INFO_ALL_REQ, 230)   \
    X(CS_ROOM_CHAT_REQ, 240)            \
    X(CS_PLAY_COM_START_REQ, 300)       \
    X(CS_PLAY_COM_END_REQ, 301)         \
    X(CS_BUDDIES_LIST_REQ, 400)         \
    X(CS_BUDDIES_REGIST_REQ, 402)       \
    X(CS_BUDDIES_ACCEPT_REQ, 403)       \
    X(CS_BUDDIES_DELETE_REQ, 404)       \
    X(CS_BUDDY_INVITE_REQ, 410)         \
    X(CS_LOBBY_ENTER_REQ, 500)          \
    X(CS_DAILY_BONUS_REQ, 501)          \
    X(CS_ADS_REWARD_REQ, 502)           \
    X(CS_SPIN_REQ, 510)                 \
    X(CS_CONNECTACCOUNT_REQ, 690)       \
    X(__MAX__, 691)
// clang-format on

#define DORVANI_ID_ENUMERATOR(name, value) name = value,
enum class C2S : std::uint16_t { DORVANI_C2S_IDS(DORVANI_ID_ENUMERATOR) };
#undef DORVANI_ID_ENUMERATOR

// The id's name for the log, or its number when the table has no such id.
std::string C2SName(int id);
inline std::string C2SName(C2S id) {
    return C2SName(static_cast<int>(id));
}
