#include "lobby/RewardVideo.h"

#include <memory>

#include "match_ui/MatchUIBuilder.h"
#include "network/MainMessageHandler.h"
#include "network/RewardVideoMsg.h"
#include "shell/MainUserDataInfo.h"
#include "shell/StringUtil.h"
#include "ui/UIHandler_MsgBox.h"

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

float WaitLeft(REWARDVIDEOTYPE kind) {
    const MainUserDataInfo* user = MainUserDataInfo::Get();
    if (!user) return 0;
    switch (kind) {
        case REWARDVIDEOTYPE::REWARD_VIDEO_COIN:
            return user->m_adsNextWaitSec;
        case REWARDVIDEOTYPE::REWARD_VIDEO_CRYSTAL:
            return user->m_adsCrystalNextWaitSec;
        case REWARDVIDEOTYPE::SPIN_AGAIN:
            return user->m_spinAdsNextWaitSec;
        case REWARDVIDEOTYPE::DAILY_DOULE:
        case REWARDVIDEOTYPE::__MAX__:
            break;
    }
    return 0;
}

bool Ready(REWARDVIDEOTYPE kind) {
    return !Refused(kind) && WaitLeft(kind) <= 0;
}

std::string WaitText(float seconds) {
    const long total = seconds > 0 ? long(seconds) : 0;
    return StringUtil::Format(ui::Txt("Common_0030", "{0}h {1}m {2}s"), (total / 3600) % 24,
                              (total / 60) % 60, total % 60);
}

void ShowVideo(REWARDVIDEOTYPE kind) {
    if (Refused(kind)) return;
    if (const float wait = WaitLeft(kind); wait > 0) {
        if (UIHandler_MsgBox* box = UIHandler_MsgBox::Get())
            box->SetConfirmBox(
                ui::Txt("Notice", "Notice"),
                StringUtil::Format(ui::Txt("Reward_WaitTime", "The next video is ready in {0}."),
                                   WaitText(wait)));
        return;
    }
    if (IRewardVideoAdapter* adapter = PlatformAdapters::Get().rewardVideo.get()) {
        adapter->ShowVideo(kind);
        return;
    }
    if (MainMessageHandler* queue = MainMessageHandler::Get())
        queue->EnqueueMessage(
            std::make_unique<Message::RewardVideoMsg>(Message::RewardVideoMsg::RESULTTYPE::SUCCESS, kind));
}

}  // namespace RewardVideo
