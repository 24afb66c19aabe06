/*
 * Sets up advertising on the manager object and gives the lobby its way to the adapters.
 * AddComponents puts the root and its kinds on one object, and Awake picks the test mode and
 * installs the lobby's two adapters. InitADMob then starts the kit and has the reward component
 * subscribe and the others make their first requests. Unit ids and load requests are built from
 * the loaded configuration.
 */
#include "platform/GoogleADMobManager.h"

#include "platform/GoogleADMobManager_Banner.h"
#include "platform/GoogleADMobManager_Interstitial.h"
#include "platform/GoogleADMobManager_Reward.h"
#include "platform/PlatformConfig.h"
#include "platform/PlatformKits.h"
#include "platform/SocialServiceManager.h"
#include "runtime/GameObject.h"
#include "runtime/Shared.h"
#include "shell/PlatformAdapters.h"
#include "shell/SW_TAG.h"

GoogleADMobManager* GoogleADMobManager::Get() {
    return rt::TaggedComponent<GoogleADMobManager>(SW_TAG::MANAGER);
}

// The root and the kinds find one another through the manager tag, so they all belong on the
// object that carries it.
void GoogleADMobManager::AddComponents(rt::GameObject& manager) {
    manager.AddComponent<GoogleADMobManager>();
    manager.AddComponent<GoogleADMobManager_BannerTop>();
    manager.AddComponent<GoogleADMobManager_BannerCenter>();
    manager.AddComponent<GoogleADMobManager_Interstitial>();
    manager.AddComponent<GoogleADMobManager_Reward>();
}

namespace {

// The lobby reaches the adapters through the shell's seams.
class RewardVideoAdapter : public IRewardVideoAdapter {
public:
    void ShowVideo(REWARDVIDEOTYPE kind) override {
        // Looked up at each call, so the adapter holds no pointer that could outlive the
        // component; with none found, the ask is dropped.
        if (auto* reward = GoogleADMobManager_Reward::Get()) reward->ShowVideo(kind);
    }
};

class PlayServicesAdapter : public IPlayServicesAdapter {
public:
    bool IsSignedIn() const override { return SocialServiceManager::Get().Authenticated(); }
    void ShowLeaderboardUI() override { SocialServiceManager::Get().ShowLeaderboardUI(); }
    void ShowArchievUI() override { SocialServiceManager::Get().ShowArchievUI(); }
};

}  // namespace

void GoogleADMobManager::Awake() {
    // UnitId depends on this flag: before Awake it is false, and ids would be taken from adUnits
    // even in a test build.
    m_isTestMode = PlatformConfig::Loaded().adTestMode;
    PlatformAdapters& adapters = PlatformAdapters::Get();
    adapters.rewardVideo = std::make_unique<RewardVideoAdapter>();
    adapters.playServices = std::make_unique<PlayServicesAdapter>();
}

platform::AdRequest GoogleADMobManager::CreateAdRequest() {
    const PlatformConfig& config = PlatformConfig::Loaded();
    platform::AdRequest request;
    request.testDevices = config.adTestDevices;
    request.keywords = config.adKeywords;
    request.tagForChildDirectedTreatment = false;
    return request;
}

std::string GoogleADMobManager::UnitId(Unit unit) const {
    const PlatformConfig& config = PlatformConfig::Loaded();
    const PlatformConfig::AdUnits& units = m_isTestMode ? config.adTestUnits : config.adUnits;
    switch (unit) {
        case Unit::BannerTop:
            return units.bannerTop;
        case Unit::BannerCenter:
            return units.bannerCenter;
        case Unit::Interstitial:
            return units.interstitial;
        case Unit::Reward:
            return units.reward;
    }
    // Reached only by a value outside the enum. The rewarded video's ShowVideo compares its unit
    // id with this same marker and then refuses to load.
    return std::string(PlatformConfig::Unexpected);
}

void GoogleADMobManager::InitADMob() {
    appId = PlatformConfig::Loaded().adAppId;
    // Tested before the flag is set, so a call without a usable application id does not use up the
    // one initialisation.
    if (appId.empty() || appId == PlatformConfig::Unexpected || alreadyInitialize) return;
    alreadyInitialize = true;
    platform::IAdvertisingKit& kit = PlatformKits::Get().Ads();
    kit.SetiOSAppPauseOnBackground(true);
    // Comes before the calls below, which ask the kit for the video, the banners and the
    // interstitial.
    kit.Initialize(appId);
    if (auto* reward = GoogleADMobManager_Reward::Get()) reward->Init(kit);
    if (auto* top = GoogleADMobManager_BannerTop::Get()) top->RequestBanner(kit);
    if (auto* center = GoogleADMobManager_BannerCenter::Get()) center->RequestBanner(kit);
    if (auto* interstitial = GoogleADMobManager_Interstitial::Get()) interstitial->RequestInterstitial();
}
