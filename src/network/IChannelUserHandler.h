#pragma once
// The signed-in user model: level, experience, counts, coins, crystals and the rejoin record.
// A component registers itself with Channel_Receiver (AddHandler) and overrides the messages
// it acts on; the others do nothing. Called on the main thread inside the connection's poll.
#include "protocol/S2CMessages.h"

class IChannelUserHandler {
public:
    virtual ~IChannelUserHandler() = default;

    virtual void HandlePacket(const SC_USER_GAME_INFO&) {}
    virtual void HandlePacket(const SC_USER_MONEY_INFO&) {}
    virtual void HandlePacket(const SC_ROOM_REJOIN_INFO&) {}

protected:
    IChannelUserHandler() = default;
    IChannelUserHandler(const IChannelUserHandler&) = default;
    IChannelUserHandler& operator=(const IChannelUserHandler&) = default;
};
