#pragma once
// The desktop build's advertising kit: the game's own cards in place of bought adverts. Loads
// complete on the next frame (a kit never answers inside the call); the rewarded video is a
// short house clip with a visible countdown that the user can close early, and when the build
// gives no clip length (or `videoAvailable` is off) no video can be loaded.
#include <memory>
#include <string>

#include "platform/IAdvertisingKit.h"

namespace platform {

class HouseAdvertisingKit : public IAdvertisingKit {
public:
    // What the house has to show; tests and demonstrations switch kinds off.
    struct Fill {
        bool banners = true;
        bool interstitial = true;
        bool videoAvailable = true;
    };

    explicit HouseAdvertisingKit(float videoSeconds);
    ~HouseAdvertisingKit() override;

    void Initialize(const std::string& appId) override;
    std::unique_ptr<IBannerView> CreateBanner(const std::string& unitId, AdSize size,
                                              AdPosition position) override;
    std::unique_ptr<IInterstitialAd> CreateInterstitial(const std::string& unitId) override;
    IRewardedVideo* RewardedVideo() override;

    bool Initialized() const { return m_initialized; }
    Fill fill;
    float videoSeconds;

    static constexpr const char* NoVideoText = "No house video is available";
    static constexpr const char* NoAdvertText = "No house advert is available";

private:
    class Video;
    bool m_initialized = false;
    std::unique_ptr<Video> m_video;
};

}  // namespace platform
