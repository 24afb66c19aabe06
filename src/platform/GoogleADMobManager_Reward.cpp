/*
 * Takes one rewarded video at a time from the ask to its result. Init fetches the kit's video
 * object and subscribes to its events; ShowVideo checks the ask, starts a wait and loads, and
 * WaitForVideo shows the video once it is ready. Failure, reward and close events pass through the
 * main message queue, and SendResult posts the outcome with the kind last asked for. The reward
 * event only sets recieaveReward, which the close event reads, so it has to run before the close
 * to count.
 */
#include "platform/GoogleADMobManager_Reward.h"

#include "platform/GoogleADMobManager.h"
#include "platform/KitEvent.h"
#include "platform/PlatformConfig.h"
#include "platform/PlatformHost.h"
#include "platform/PlatformLog.h"
#include "runtime/Shared.h"
#include "runtime/WeakRef.h"
#include "shell/DebugUtil.h"
#include "shell/SW_TAG.h"
#include "ui/UIHandler_LoadingPopup.h"

using platform::PLATFORM;
using RESULTTYPE = Message::RewardVideoMsg::RESULTTYPE;

GoogleADMobManager_Reward* GoogleADMobManager_Reward::Get() {
    return rt::TaggedComponent<GoogleADMobManager_Reward>(SW_TAG::MANAGER);
}

void GoogleADMobManager_Reward::Start() {
    TakeQueue();
}

// Called from Start and again from Init, so a queue missing at the first call can still be picked
// up at the second. Once the poster is open it does nothing. The handler registered here is what
// runs the events that OnKitEvent posts.
void GoogleADMobManager_Reward::TakeQueue() {
    if (m_poster.IsOpen()) return;
    if (MainMessageHandler* queue = MainMessageHandler::Get()) {
        m_poster = queue->GetPoster();
        queue->SetHandler<platform::KitEvent>([](platform::KitEvent& event) {
            if (event.run) event.run();
        });
    }
}

// Takes the poster as an argument instead of reading m_poster, so it works without a live
// component.
void GoogleADMobManager_Reward::OnKitEvent(const MainMessageHandler::Poster& poster,
                                           std::function<void()> event) {
    // Run on the main thread at the end of the frame, wherever the kit raised it. Without a queue
    // (the adapter alone, in a tool) it runs at once, which is right only for a main-thread kit.
    if (poster.IsOpen()) {
        poster.Post(std::make_unique<platform::KitEvent>(std::move(event)));
        return;
    }
    event();
}

void GoogleADMobManager_Reward::Init(platform::IAdvertisingKit& kit) {
    const GoogleADMobManager* root = GoogleADMobManager::Get();
    rewardUnitId =
        root ? root->UnitId(GoogleADMobManager::Unit::Reward) : std::string(PlatformConfig::Unexpected);
    rewardBasedVideo = kit.RewardedVideo();
    if (!rewardBasedVideo) return;
    // Must come before the copy of m_poster below. The events keep that copy, so if it were still
    // closed they would run directly from then on, even if m_poster opened later.
    TakeQueue();
    rt::WeakRef<GoogleADMobManager_Reward> self(this);
    // The events capture the poster, which stays safe to use on any thread and after this
    // component is gone; what they do runs on the main thread.
    const MainMessageHandler::Poster poster = m_poster;
    platform::RewardedVideoEvents events;
    events.loaded = [] { DebugUtil::Log(PLATFORM, "HandleRewardBasedVideoLoaded event received"); };
    events.failedToLoad = [self, poster](const std::string& message) {
        OnKitEvent(poster, [self, message] {
            // Resolved when the queued event runs, not when it is raised, because the component
            // may go away in between.
            if (auto* me = self.Get()) {
                // Waiting on after a failure would show the next video unasked.
                if (me->m_waiting) me->StopRoutine(me->m_waiting);
                me->m_waiting = {};
                me->SendResult(RESULTTYPE::LOADFAIL, message);
            }
            DebugUtil::Log(
                PLATFORM,
                std::string("HandleRewardBasedVideoFailedToLoad event received with message: ") + message);
        });
    };
    events.opened = [] { DebugUtil::Log(PLATFORM, "HandleRewardBasedVideoOpened event received"); };
    events.rewarded = [self, poster](double amount, const std::string& type) {
        OnKitEvent(poster, [self, amount, type] {
            // Only notes the reward; the result message waits for the close.
            if (auto* me = self.Get()) me->recieaveReward = true;
            DebugUtil::Log(PLATFORM, "HandleRewardBasedVideoRewarded event received for {0} {1}", amount,
                           type);
        });
    };
    events.closed = [self, poster] {
        OnKitEvent(poster, [self] {
            DebugUtil::Log(PLATFORM, "HandleRewardBasedVideoClosed event received");
            // A close with no reward noted, such as a video left halfway, is reported as
            // FORCE_CLOSE.
            if (auto* me = self.Get())
                me->SendResult(me->recieaveReward ? RESULTTYPE::SUCCESS : RESULTTYPE::FORCE_CLOSE, "");
        });
    };
    rewardBasedVideo->SetEvents(std::move(events));
}

// True makes ShowVideo drop the ask. Coins and crystals need a count of at least 1. SPIN_AGAIN is
// refused only when both counts are used up, so 0 spins with 1 advert spin still passes.
bool GoogleADMobManager_Reward::Refused(REWARDVIDEOTYPE kind) const {
    const PlatformHost& user = PlatformHost::Get();
    switch (kind) {
        case REWARDVIDEOTYPE::REWARD_VIDEO_COIN:
            return user.AdsEnableCount() < 1;
        case REWARDVIDEOTYPE::REWARD_VIDEO_CRYSTAL:
            return user.AdsCrystalEnableCount() < 1;
        case REWARDVIDEOTYPE::SPIN_AGAIN:
            return user.SpinEnableCount() <= 0 && user.SpinAdsEnableCount() <= 0;
        case REWARDVIDEOTYPE::DAILY_DOULE:
            return false;
        case REWARDVIDEOTYPE::__MAX__:
            return true;
    }
    return true;
}

void GoogleADMobManager_Reward::ShowVideo(REWARDVIDEOTYPE kind) {
    // This return and the next send no result message and leave an earlier wait running.
    if (Refused(kind)) return;
    if (!rewardBasedVideo || rewardUnitId == PlatformConfig::Unexpected) {
        DebugUtil::Log(PLATFORM,
                       "!!!!!!!!!!!!!!!!!!!! ShowVideo : unexpected_platform !!!!!!!!!!!!!!!!!!!!!!!");
        return;
    }
    // Cleared for each ask, so a reward from the previous video cannot turn an early close of this
    // one into a success.
    recieaveReward = false;
    m_curRewardType = kind;
    // One wait at a time: a second ask replaces the first.
    if (m_waiting) StopRoutine(m_waiting);
    // Started before the load, so a failure raised by LoadAd finds the wait in m_waiting and can
    // stop it.
    m_waiting = StartRoutine(WaitForVideo());
    rewardBasedVideo->LoadAd(GoogleADMobManager::CreateAdRequest(), rewardUnitId);
}

// Has no time limit of its own: until the video is loaded, it ends only when stopped from outside,
// by a failure event or a newer ask.
rt::Routine GoogleADMobManager_Reward::WaitForVideo() {
    if (UIHandler_LoadingPopup* loading = UIHandler_LoadingPopup::Get()) loading->ShowLoadingPopup();
    while (true) {
        // Yielding before the first test lets ShowVideo store the routine in m_waiting before it
        // is cleared below. With a video already loaded, testing first could leave a finished
        // routine stored there.
        co_await rt::NextFrame{};
        if (!rewardBasedVideo || !rewardBasedVideo->IsLoaded()) continue;
        if (UIHandler_LoadingPopup* loading = UIHandler_LoadingPopup::Get()) loading->CloseLoadingPopup();
        // Cleared before the video is shown, so a later ask or failure does not try to stop a
        // routine that is done.
        m_waiting = {};
        if (rewardBasedVideo->IsLoaded())
            rewardBasedVideo->Show();
        else
            DebugUtil::Log(PLATFORM, "Reward based video ad is not ready yet");
        co_return;
    }
}

void GoogleADMobManager_Reward::SendResult(RESULTTYPE result, std::string errorMsg) {
    // Needed after a failed load, where the wait was stopped before it could close the popup
    // itself.
    if (UIHandler_LoadingPopup* loading = UIHandler_LoadingPopup::Get()) loading->CloseLoadingPopup();
    // The kit's events do not say which kind was asked for, so it is taken from the latest
    // accepted ask.
    auto msg = std::make_unique<RewardVideoMsg>(result, m_curRewardType, std::move(errorMsg));
    if (!m_poster.Post(std::move(msg)))
        DebugUtil::Warning(PLATFORM, "The rewarded video's result has no queue to go to");
}
