#pragma once
// The house adverts' views, on one object kept across scene loads: the top banner, the centre
// banner, the full-screen advert and the rewarded clip, each a card drawn in code (a tip, the
// rules, inviting a buddy). It also runs the kit's deferred events on the next frame, so a load
// completes after the call that asked for it, as a real kit's does.
#include <functional>
#include <string>
#include <vector>

#include "runtime/Button.h"
#include "runtime/Component.h"
#include "runtime/Label.h"
#include "runtime/ProgressBar.h"

namespace platform {

class HouseAdOverlay : public rt::Component {
public:
    static constexpr std::string_view ObjectName = "HouseAds";
    // The top banner above the match screen and under popups; the centre banner above popups
    // (the exit popup holds it); full-screen adverts above the message box and under the
    // loading overlays.
    static constexpr int TopBannerDepth = 90;
    static constexpr int BannerDepth = 160;
    static constexpr int FullScreenDepth = 250;

    // The overlay of the current runtime, made on first use.
    static HouseAdOverlay* Obtain();
    // A full-screen advert or the rewarded clip is showing: it holds the screen and the back key.
    static bool HoldsScreen();

    // Runs `event` at the start of the next frame's update.
    void Defer(std::function<void()> event);

    rt::GameObject* BannerTop();
    rt::GameObject* BannerCenter();
    rt::GameObject* Interstitial();
    rt::GameObject* RewardVideo();

    // The full-screen advert shows; `closed` runs when the user closes it.
    void OpenInterstitial(std::function<void()> closed);
    // The rewarded clip plays for `seconds` with its countdown; `rewarded` runs when it has
    // played out, `closed` when the user closes it (early or not).
    void OpenRewardVideo(float seconds, std::function<void()> rewarded, std::function<void()> closed);

protected:
    void Update() override;

private:
    rt::GameObject* Build(const char* name, int depth);
    void BuildCard(rt::GameObject* parent, int card, float width, float height, bool large);
    void CloseInterstitial();
    void CloseRewardVideo();
    void ShowRewardCountdown();

    std::vector<std::function<void()>> m_deferred;
    rt::GameObject* m_bannerTop = nullptr;
    rt::GameObject* m_bannerCenter = nullptr;
    rt::GameObject* m_interstitial = nullptr;
    rt::GameObject* m_video = nullptr;
    std::vector<rt::GameObject*> m_videoSlides;  // the clip: the house cards one after another
    rt::Label* m_countdown = nullptr;
    rt::ProgressBar* m_progress = nullptr;
    rt::Button* m_videoClose = nullptr;
    std::function<void()> m_interstitialClosed;
    std::function<void()> m_videoRewarded;
    std::function<void()> m_videoClosed;
    float m_videoSeconds = 0;
    float m_videoPlayed = 0;
    bool m_videoPlaying = false;
    int m_nextCard = 0;
};

}  // namespace platform
