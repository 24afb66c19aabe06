/*
 * Starts a rewarded video through the platform's adapter, or, where there is none, answers at once
 * with a SUCCESS message on the main queue. That message takes the same path as a real video's
 * result.
 */
#include "lobby/RewardVideo.h"

#include <memory>

#include "network/MainMessageHandler.h"
#include "network/RewardVideoMsg.h"
#include "shell/MainUserDataInfo.h"

namespace RewardVideo {

bool Refused(REWARDVIDEOTYPE kind) {
    const MainUserDataInfo* user = MainUserDataInfo::Get();
    // Without user data there are no counts to judge by, so the kind is refused.
    if (!user) return true;
    switch (kind) {
        case REWARDVIDEOTYPE::REWARD_VIDEO_COIN:
            return user->m_adsEnableCount < 1;
        case REWARDVIDEOTYPE::REWARD_VIDEO_CRYSTAL:
            return user->m_adsCrystalEnableCount < 1;
        case REWARDVIDEOTYPE::SPIN_AGAIN:
            // Refused when both counts are used up: 0 free and 1 video spin still passes.
            return user->m_spinEnableCount <= 0 && user->m_spinAdsEnableCount <= 0;
        case REWARDVIDEOTYPE::DAILY_DOULE:
            return false;
        case REWARDVIDEOTYPE::__MAX__:
            break;
    }
    return true;
}

void ShowVideo(REWARDVIDEOTYPE kind) {
    if (IRewardVideoAdapter* adapter = PlatformAdapters::Get().rewardVideo.get()) {
        adapter->ShowVideo(kind);
        return;
    }
    // Applies to the path without an adapter; the adapter is called without this check.
    if (Refused(kind)) return;
    if (MainMessageHandler* queue = MainMessageHandler::Get())
        queue->EnqueueMessage(
            std::make_unique<Message::RewardVideoMsg>(Message::RewardVideoMsg::RESULTTYPE::SUCCESS, kind));
}

}  // namespace RewardVideo
