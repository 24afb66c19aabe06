#pragma once
// The online match: the match events of the event queue, automatic rolling, chat, results and the user's
// seat panel.
// A component registers itself with Channel_Receiver (AddHandler) and overrides the messages
// it acts on; the others do nothing. Called on the main thread inside the connection's poll.
#include "protocol/S2CMessages.h"

class IChannelMatchHandler {
public:
    virtual ~IChannelMatchHandler() = default;

    virtual void HandlePacket(const SC_GAME_TURN_DICE_READY&) {}
    virtual void HandlePacket(const SC_GAME_DICE_RESULT&) {}
    virtual void HandlePacket(const SC_GAME_SELECT_MARKER&) {}
    virtual void HandlePacket(const SC_GAME_SELECT_MARKER_ERR&) {}
    virtual void HandlePacket(const SC_GAME_MARKER_MOVE&) {}
    virtual void HandlePacket(const SC_GAME_WAIT_POINT_DEC&) {}
    virtual void HandlePacket(const SC_GAME_TURN_FINISH&) {}
    virtual void HandlePacket(const SC_GAME_PLAYER_GIVEUP&) {}
    virtual void HandlePacket(const SC_GAME_PLAYER_FINISH&) {}
    virtual void HandlePacket(const SC_GAME_OVER&) {}
    virtual void HandlePacket(const SC_GAME_DICE_AUTO_ROLL&) {}
    virtual void HandlePacket(const SC_ROOM_CHAT&) {}
    virtual void HandlePacket(const SC_PLAY_COM_END_RES&) {}
    virtual void HandlePacket(const SC_USER_MONEY_INFO&) {}

protected:
    IChannelMatchHandler() = default;
    IChannelMatchHandler(const IChannelMatchHandler&) = default;
    IChannelMatchHandler& operator=(const IChannelMatchHandler&) = default;
};
