#pragma once
// The profile popup: the edited account.
// A component registers itself with Channel_Receiver (AddHandler) and overrides the messages
// it acts on; the others do nothing. Called on the main thread inside the connection's poll.
#include "protocol/S2CMessages.h"

class IChannelProfileHandler {
public:
    virtual ~IChannelProfileHandler() = default;

    virtual void HandlePacket(const SC_MEMBER_EDIT_RES&) {}

protected:
    IChannelProfileHandler() = default;
    IChannelProfileHandler(const IChannelProfileHandler&) = default;
    IChannelProfileHandler& operator=(const IChannelProfileHandler&) = default;
};
