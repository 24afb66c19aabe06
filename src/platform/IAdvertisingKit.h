#pragma once
// What the advertising adapter needs of an advertising kit: banners, one full-screen advert at a
// time and the single rewarded-video object, each loaded with a request and answering through
// its events. The desktop build's kit is HouseAdvertisingKit; a phone port adds its SDK's.
//
// Events may arrive on another thread in a phone kit; the house kit raises them on the main
// thread, from its own frame updates.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// What every load sends with it.
struct AdRequest {
    std::vector<std::string> testDevices;
    std::vector<std::string> keywords;
    bool tagForChildDirectedTreatment = false;
};

enum class AdSize { SmartBanner, MediumRectangle };
enum class AdPosition { Top, Center };

// Loaded, failed to load (with the kit's text), opening, closed, leaving the application.
struct AdEvents {
    std::function<void()> loaded;
    std::function<void(const std::string& message)> failedToLoad;
    std::function<void()> opening;
    std::function<void()> closed;
    std::function<void()> leavingApplication;
};

class IBannerView {
public:
    virtual ~IBannerView() = default;
    virtual void SetEvents(AdEvents events) = 0;
    virtual void LoadAd(const AdRequest& request) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
};

class IInterstitialAd {
public:
    virtual ~IInterstitialAd() = default;
    virtual void SetEvents(AdEvents events) = 0;
    virtual void LoadAd(const AdRequest& request) = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;
};

struct RewardedVideoEvents {
    std::function<void()> loaded;
    std::function<void(const std::string& message)> failedToLoad;
    std::function<void()> opened;
    std::function<void(double amount, const std::string& type)> rewarded;
    std::function<void()> closed;
};

class IRewardedVideo {
public:
    virtual ~IRewardedVideo() = default;
    virtual void SetEvents(RewardedVideoEvents events) = 0;
    virtual void LoadAd(const AdRequest& request, const std::string& unitId) = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;
};

class IAdvertisingKit {
public:
    virtual ~IAdvertisingKit() = default;
    // Pausing the application in the background is an option of phone kits only.
    virtual void SetiOSAppPauseOnBackground(bool /*pause*/) {}
    virtual void Initialize(const std::string& appId) = 0;
    virtual std::unique_ptr<IBannerView> CreateBanner(const std::string& unitId, AdSize size,
                                                      AdPosition position) = 0;
    virtual std::unique_ptr<IInterstitialAd> CreateInterstitial(const std::string& unitId) = 0;
    // The kit's one rewarded-video object, or null without one.
    virtual IRewardedVideo* RewardedVideo() = 0;
};

}  // namespace platform
