#pragma once
// The lobby's way to the platform kits (advertising and play services) without knowing them:
// the platform adapters install themselves here when they are created, and the lobby calls
// through these interfaces. With nothing installed the lobby falls back on its own behaviour
// (a video earns its reward at once, the play-services screens say they are not available).
#include <memory>

#include "shell/Singleton.h"

// The kinds of rewarded video, named as the result message names them.
enum class REWARDVIDEOTYPE : int {
    REWARD_VIDEO_COIN = 0,
    REWARD_VIDEO_CRYSTAL = 1,
    DAILY_DOULE = 2,
    SPIN_AGAIN = 3,
    __MAX__ = 4,
};

// Starts a rewarded video; its result comes back as a RewardVideoMsg on the main message queue.
class IRewardVideoAdapter {
public:
    virtual ~IRewardVideoAdapter() = default;
    virtual void ShowVideo(REWARDVIDEOTYPE kind) = 0;
};

// The play-services screens of the options popup.
class IPlayServicesAdapter {
public:
    virtual ~IPlayServicesAdapter() = default;
    virtual bool IsSignedIn() const = 0;
    virtual void ShowLeaderboardUI() = 0;
    virtual void ShowArchievUI() = 0;
};

class PlatformAdapters : public Singleton<PlatformAdapters> {
public:
    std::unique_ptr<IRewardVideoAdapter> rewardVideo;
    std::unique_ptr<IPlayServicesAdapter> playServices;
};
