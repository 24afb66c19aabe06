#pragma once
// Rewards: lobby entry counts, the daily bonus, video rewards and the spin wheel.
// A component registers itself with Channel_Receiver (AddHandler) and overrides the messages
// it acts on; the others do nothing. Called on the main thread inside the connection's poll.
#include "protocol/S2CMessages.h"

class IChannelRewardHandler {
public:
    virtual ~IChannelRewardHandler() = default;

    virtual void HandlePacket(const SC_LOBBY_ENTER_RES&) {}
    virtual void HandlePacket(const SC_DAILY_BONUS_RES&) {}
    virtual void HandlePacket(const SC_ADS_REWARD_RES&) {}
    virtual void HandlePacket(const SC_SPIN_RES&) {}

protected:
    IChannelRewardHandler() = default;
    IChannelRewardHandler(const IChannelRewardHandler&) = default;
    IChannelRewardHandler& operator=(const IChannelRewardHandler&) = default;
};
