#pragma once
// Every message the client can receive, and the registry that parses them by id.
#include <variant>

#include "protocol/BuddyMessages.h"
#include "protocol/GameMessages.h"
#include "protocol/LoginMessages.h"
#include "protocol/MessageRegistry.h"
#include "protocol/RewardMessages.h"
#include "protocol/RoomMessages.h"

using S2CMessage =
    std::variant<SC_PACK_ERROR_CODE, SC_CLIENT_ALIVE_RET, SC_ENCRYPT_KEY_RES, SC_LOGIN_RES,
                 SC_MEMBER_REGIST_RES, SC_MEMBER_EDIT_RES, SC_USER_GAME_INFO, SC_USER_MONEY_INFO,
                 SC_CONNECTACCOUNT_RES, SC_ROOM_MAKE_RES, SC_ROOM_JOIN_RES, SC_ROOM_MATCH_RES,
                 SC_ROOM_MATCH_EXIT_RES, SC_ROOM_GAME_START_ERR, SC_ROOM_INFO_SND, SC_ROOM_GAME_START,
                 SC_ROOM_REJOIN_INFO, SC_ROOM_PLAY_INFO, SC_ROOM_CHAT, SC_GAME_TURN_DICE_READY,
                 SC_GAME_DICE_RESULT, SC_GAME_SELECT_MARKER, SC_GAME_SELECT_MARKER_ERR, SC_GAME_MARKER_MOVE,
                 SC_GAME_WAIT_POINT_DEC, SC_GAME_TURN_FINISH, SC_GAME_DICE_AUTO_ROLL, SC_GAME_PLAYER_GIVEUP,
                 SC_GAME_PLAYER_FINISH, SC_GAME_OVER, SC_PLAY_COM_START_RES, SC_PLAY_COM_END_RES,
                 SC_BUDDIES_LIST_INFO, SC_BUDDIES_LIST_DONE, SC_BUDDIES_REGIST_RES, SC_BUDDIES_ACCEPT_RES,
                 SC_BUDDIES_DELETE_RES, SC_BUDDY_INVITE_RES, SC_BUDDY_INVITE_SND, SC_LOBBY_ENTER_RES,
                 SC_DAILY_BONUS_RES, SC_ADS_REWARD_RES, SC_SPIN_RES>;

using S2CRegistry = MessageRegistry<S2C, S2CMessage>;
