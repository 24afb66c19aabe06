#pragma once
// Rewarded videos for coins, crystals, a doubled daily bonus or another spin. The kit's events
// are carried to the main thread through the main message queue (a kit may raise them on its own
// thread) and become a RewardVideoMsg there; the queue's handler then asks the server for the
// reward. Kit events may be raised from any thread while this component lives.
#include <functional>
#include <string>

#include "network/MainMessageHandler.h"
#include "platform/IAdvertisingKit.h"
#include "platform/RewardVideoMsg.h"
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
    void ShowVideo(RewardVideoMsg::REWARDVIDEOTYPE kind);

    // The request a result asks of the server (the daily bonus is still taken, plain, when no
    // video could be loaded).
    static void HandleRewardVideoMsg(RewardVideoMsg& msg);

    platform::IRewardedVideo* rewardBasedVideo = nullptr;
    bool recieaveReward = false;
    RewardVideoMsg::REWARDVIDEOTYPE m_curRewardType = RewardVideoMsg::REWARDVIDEOTYPE::__MAX__;
    std::string rewardUnitId = "unexpected_platform";

protected:
    void Start() override;

private:
    // The main message queue's poster and its two handlers, once there is a queue.
    void TakeQueue();
    static void OnKitEvent(const MainMessageHandler::Poster& poster, std::function<void()> event);
    bool Refused(RewardVideoMsg::REWARDVIDEOTYPE kind) const;
    void SendResult(RewardVideoMsg::RESULTTYPE result, std::string errorMsg);
    rt::Routine WaitForVideo();

    MainMessageHandler::Poster m_poster;
    rt::RoutineHandle m_waiting;
};
