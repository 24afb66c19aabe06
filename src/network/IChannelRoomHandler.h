#pragma once
// The room state: matching, friend rooms, the room report, match start and rejoin start; the user's room
// entry takes coins and crystals, the seat colour comes with the rejoin record.
// A component registers itself with Channel_Receiver (AddHandler) and overrides the messages
// it acts on; the others do nothing. Called on the main thread inside the connection's poll.
#include "protocol/S2CMessages.h"

class IChannelRoomHandler {
public:
    virtual ~IChannelRoomHandler() = default;

    virtual void HandlePacket(const SC_ROOM_MAKE_RES&) {}
    virtual void HandlePacket(const SC_ROOM_JOIN_RES&) {}
    virtual void HandlePacket(const SC_ROOM_MATCH_RES&) {}
    virtual void HandlePacket(const SC_ROOM_MATCH_EXIT_RES&) {}
    virtual void HandlePacket(const SC_ROOM_GAME_START_ERR&) {}
    virtual void HandlePacket(const SC_ROOM_INFO_SND&) {}
    virtual void HandlePacket(const SC_ROOM_GAME_START&) {}
    virtual void HandlePacket(const SC_ROOM_PLAY_INFO&) {}
    virtual void HandlePacket(const SC_USER_MONEY_INFO&) {}
    virtual void HandlePacket(const SC_ROOM_REJOIN_INFO&) {}
    // A refusal with no answer of its own (a rejoin of a match that is over).
    virtual void HandlePacket(const SC_PACK_ERROR_CODE&) {}

protected:
    IChannelRoomHandler() = default;
    IChannelRoomHandler(const IChannelRoomHandler&) = default;
    IChannelRoomHandler& operator=(const IChannelRoomHandler&) = default;
};
