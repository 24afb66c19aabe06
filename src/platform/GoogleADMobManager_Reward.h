#pragma once
// Rewarded videos for coins, crystals, a doubled daily bonus or another spin. The kit's events
// are carried to the main thread through the main message queue (a kit may raise them on its own
// thread) and become a RewardVideoMsg there, which the lobby's reward handler turns into the
// server request it earns.
#include <functional>
#include <string>

#include "network/MainMessageHandler.h"
#include "network/RewardVideoMsg.h"
#include "platform/IAdvertisingKit.h"
#include "runtime/Component.h"
#include "runtime/Routine.h"

class GoogleADMobManager_Reward : public rt::Component {
public:
    using RewardVideoMsg = Message::RewardVideoMsg;

    static GoogleADMobManager_Reward* Get();

    // Takes the kit's rewarded-video object and listens to its events.
    void Init(platform::IAdvertisingKit& kit);
    // Refused silently when the user has nothing left of the kind; otherwise the video is
    // loaded and shown once ready, with the large loading overlay meanwhile.
    void ShowVideo(REWARDVIDEOTYPE kind);

    platform::IRewardedVideo* rewardBasedVideo = nullptr;
    bool recieaveReward = false;
    REWARDVIDEOTYPE m_curRewardType = REWARDVIDEOTYPE::__MAX__;
    std::string rewardUnitId = "unexpected_platform";

protected:
    void Start() override;

private:
    // The main message queue's poster and the kit events' handler, once there is a queue.
    void TakeQueue();
    static void OnKitEvent(const MainMessageHandler::Poster& poster, std::function<void()> event);
    bool Refused(REWARDVIDEOTYPE kind) const;
    void SendResult(RewardVideoMsg::RESULTTYPE result, std::string errorMsg);
    rt::Routine WaitForVideo();

    MainMessageHandler::Poster m_poster;
    rt::RoutineHandle m_waiting;
};
