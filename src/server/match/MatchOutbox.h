#pragma once
// What rooms and matches send: messages addressed to seats of a match, or to accounts once a
// room has turned seats into people. The owner encodes and delivers them.
#include <cstdint>
#include <variant>
#include <vector>

#include "protocol/GameMessages.h"
#include "protocol/LoginMessages.h"
#include "protocol/RoomMessages.h"
#include "protocol/XBinaryWriter.h"

namespace server::match {

using ServerMessage =
    std::variant<SC_GAME_TURN_DICE_READY, SC_GAME_DICE_RESULT, SC_GAME_SELECT_MARKER,
                 SC_GAME_SELECT_MARKER_ERR, SC_GAME_MARKER_MOVE, SC_GAME_WAIT_POINT_DEC, SC_GAME_TURN_FINISH,
                 SC_GAME_DICE_AUTO_ROLL, SC_GAME_PLAYER_GIVEUP, SC_GAME_PLAYER_FINISH, SC_GAME_OVER,
                 SC_ROOM_CHAT, SC_PACK_ERROR_CODE, SC_ROOM_MAKE_RES, SC_ROOM_JOIN_RES, SC_ROOM_MATCH_RES,
                 SC_ROOM_MATCH_EXIT_RES, SC_ROOM_GAME_START_ERR, SC_ROOM_INFO_SND, SC_ROOM_GAME_START,
                 SC_ROOM_REJOIN_INFO, SC_ROOM_PLAY_INFO, SC_USER_MONEY_INFO, SC_USER_GAME_INFO>;

inline constexpr int EverySeat = -1;

// A message of a match: `seat` is a player order, or EverySeat.
struct SeatMessage {
    int seat = EverySeat;
    ServerMessage message;
};

// A message for one account.
struct UserMessage {
    std::int32_t uid = 0;
    ServerMessage message;
};

inline S2C IdOf(const ServerMessage& m) {
    return std::visit([](const auto& x) { return std::decay_t<decltype(x)>::Id; }, m);
}

inline std::vector<std::uint8_t> BodyOf(const ServerMessage& m) {
    std::vector<std::uint8_t> bytes;
    XBinaryWriter bw(bytes);
    std::visit([&](const auto& x) { x.Write(bw); }, m);
    bytes.resize(bw.Size());
    return bytes;
}

}  // namespace server::match
