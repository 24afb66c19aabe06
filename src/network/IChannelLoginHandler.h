#pragma once
// The sign-in flow: the account answer, registration and linking a play-services account.
// A component registers itself with Channel_Receiver (AddHandler) and overrides the messages
// it acts on; the others do nothing. Called on the main thread inside the connection's poll.
#include "protocol/S2CMessages.h"

class IChannelLoginHandler {
public:
    virtual ~IChannelLoginHandler() = default;

    virtual void HandlePacket(const SC_LOGIN_RES&) {}
    virtual void HandlePacket(const SC_MEMBER_REGIST_RES&) {}
    virtual void HandlePacket(const SC_CONNECTACCOUNT_RES&) {}

protected:
    IChannelLoginHandler() = default;
    IChannelLoginHandler(const IChannelLoginHandler&) = default;
    IChannelLoginHandler& operator=(const IChannelLoginHandler&) = default;
};
