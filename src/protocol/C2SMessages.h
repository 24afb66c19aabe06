#pragma once
// Every request a server can receive, and the registry that parses them by id.
#include <variant>

#include "protocol/BuddyMessages.h"
#include "protocol/GameMessages.h"
#include "protocol/LoginMessages.h"
#include "protocol/MessageRegistry.h"
#include "protocol/RewardMessages.h"
#include "protocol/RoomMessages.h"

using C2SMessage =
    std::variant<CS_CLIENT_ALIVE_SND, CS_ENCRYPT_KEY_REQ, CS_LOGIN_REQ, CS_MEMBER_REGIST_REQ,
                 CS_MEMBER_EDIT_REQ, CS_MY_BUDDY_ID_REGIST, CS_CONNECTACCOUNT_REQ, CS_ROOM_MAKE_REQ,
                 CS_ROOM_JOIN_REQ, CS_ROOM_MATCH_REQ, CS_ROOM_EXIT_REQ, CS_ROOM_GAME_START_REQ,
                 CS_ROOM_PLAY_INFO_ALL, CS_ROOM_CHAT, CS_GAME_LOAD_FIN, CS_GAME_GAUGE_ACTION,
                 CS_GAME_DICE_ROLL, CS_GAME_SELECT_MARKER, CS_GAME_TURN_NEXT, CS_GAME_DICE_AUTO_ROLL,
                 CS_PLAY_COM_START, CS_PLAY_COM_END, CS_BUDDIES_LIST_REQ, CS_BUDDIES_REGIST_REQ,
                 CS_BUDDIES_ACCEPT_REQ, CS_BUDDIES_DELETE_REQ, CS_BUDDY_INVITE_REQ, CS_LOBBY_ENTER_REQ,
                 CS_DAILY_BONUS_REQ, CS_ADS_REWARD_REQ, CS_SPIN_REQ>;

using C2SRegistry = MessageRegistry<C2S, C2SMessage>;
