#pragma once
// Buddies: lists, requests and game invitations.
// A component registers itself with Channel_Receiver (AddHandler) and overrides the messages
// it acts on; the others do nothing. Called on the main thread inside the connection's poll.
#include "protocol/S2CMessages.h"

class IChannelBuddyHandler {
public:
    virtual ~IChannelBuddyHandler() = default;

    virtual void HandlePacket(const SC_BUDDIES_LIST_INFO&) {}
    virtual void HandlePacket(const SC_BUDDIES_LIST_DONE&) {}
    virtual void HandlePacket(const SC_BUDDIES_REGIST_RES&) {}
    virtual void HandlePacket(const SC_BUDDIES_ACCEPT_RES&) {}
    virtual void HandlePacket(const SC_BUDDIES_DELETE_RES&) {}
    virtual void HandlePacket(const SC_BUDDY_INVITE_SND&) {}

protected:
    IChannelBuddyHandler() = default;
    IChannelBuddyHandler(const IChannelBuddyHandler&) = default;
    IChannelBuddyHandler& operator=(const IChannelBuddyHandler&) = default;
};
