#pragma once
// The lobby's rewards against the server: the daily bonus offered at the lobby's first load and
// its answers, the video and spin answers with their result popups, and the results of rewarded
// videos (RewardVideoMsg on the main message queue) turned into the requests they earn.
// On the persistent object tagged "game_info", after UserMessageHandler, which stores the
// lobby's counts before this opens anything.
#include "network/IChannelRewardHandler.h"
#include "runtime/Component.h"

namespace Message {
class RewardVideoMsg;
}

class RewardMessageHandler : public rt::Component, public IChannelRewardHandler {
public:
    void HandlePacket(const SC_LOBBY_ENTER_RES& pkt) override;
    void HandlePacket(const SC_DAILY_BONUS_RES& pkt) override;
    void HandlePacket(const SC_ADS_REWARD_RES& pkt) override;
    void HandlePacket(const SC_SPIN_RES& pkt) override;

    static void HandleRewardVideo(const Message::RewardVideoMsg& msg);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    bool m_registered = false;
};
