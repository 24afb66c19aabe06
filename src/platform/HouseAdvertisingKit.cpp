#include "platform/HouseAdvertisingKit.h"

#include "platform/HouseAdOverlay.h"
#include "runtime/GameObject.h"

namespace platform {
namespace {

// Events of an advert that may be gone by the time they are delivered.
using Alive = std::shared_ptr<bool>;

void DeferWhileAlive(const Alive& alive, std::function<void()> event) {
    HouseAdOverlay* overlay = HouseAdOverlay::Obtain();
    if (!overlay) return;
    overlay->Defer([weak = std::weak_ptr<bool>(alive), event = std::move(event)] {
        if (!weak.expired()) event();
    });
}

// What the house adverts share: their kit and events, whether one is loaded, and a token that
// tells late deliveries the advert has gone.
template <class Events>
class HouseAdvert {
protected:
    explicit HouseAdvert(const HouseAdvertisingKit& kit) : m_kit(kit) {}

    // A load is answered on a later frame, as the kits answer theirs: `filled` is asked then;
    // a loaded advert runs `onLoaded` before its event, a failed one `onFailed`.
    void AnswerLoad(bool (*filled)(const HouseAdvertisingKit&), const char* noFill,
                    std::function<void()> onLoaded = nullptr, std::function<void()> onFailed = nullptr) {
        DeferWhileAlive(
            m_alive, [this, filled, noFill, onLoaded = std::move(onLoaded), onFailed = std::move(onFailed)] {
                if (!filled(m_kit)) {
                    if (onFailed) onFailed();
                    if (m_events.failedToLoad) m_events.failedToLoad(noFill);
                    return;
                }
                m_loaded = true;
                if (onLoaded) onLoaded();
                if (m_events.loaded) m_events.loaded();
            });
    }
    // The overlay to show the loaded advert on, which is then used up (one showing per load, as
    // the kits' full-screen adverts); null when none is loaded or there is no overlay.
    HouseAdOverlay* TakeForShowing() {
        if (!m_loaded) return nullptr;
        HouseAdOverlay* overlay = HouseAdOverlay::Obtain();
        if (!overlay) return nullptr;
        m_loaded = false;
        return overlay;
    }
    // `event` as delivered later: nothing once the advert is gone.
    std::function<void()> WhileAlive(std::function<void()> event) const {
        return [weak = std::weak_ptr<bool>(m_alive), event = std::move(event)] {
            if (!weak.expired()) event();
        };
    }

    const HouseAdvertisingKit& m_kit;
    Events m_events;
    bool m_loaded = false;
    Alive m_alive = std::make_shared<bool>(true);
};

class Banner : public IBannerView, HouseAdvert<AdEvents> {
public:
    Banner(const HouseAdvertisingKit& kit, AdPosition position) : HouseAdvert(kit), m_position(position) {}
    void SetEvents(AdEvents events) override { m_events = std::move(events); }
    // A loaded banner shows itself, as the kits' do; the adapter hides it when unwanted.
    void LoadAd(const AdRequest&) override {
        AnswerLoad([](const HouseAdvertisingKit& kit) { return kit.fill.banners; },
                   HouseAdvertisingKit::NoAdvertText, [this] { SetShown(true); });
    }
    void Show() override { SetShown(true); }
    void Hide() override { SetShown(false); }

private:
    void SetShown(bool shown) {
        if (!m_loaded) return;
        HouseAdOverlay* overlay = HouseAdOverlay::Obtain();
        if (!overlay) return;
        rt::GameObject* view = m_position == AdPosition::Top ? overlay->BannerTop() : overlay->BannerCenter();
        view->SetActive(shown);
    }

    AdPosition m_position;
};

class Interstitial : public IInterstitialAd, HouseAdvert<AdEvents> {
public:
    explicit Interstitial(const HouseAdvertisingKit& kit) : HouseAdvert(kit) {}
    void SetEvents(AdEvents events) override { m_events = std::move(events); }
    void LoadAd(const AdRequest&) override {
        AnswerLoad([](const HouseAdvertisingKit& kit) { return kit.fill.interstitial; },
                   HouseAdvertisingKit::NoAdvertText);
    }
    bool IsLoaded() const override { return m_loaded; }
    void Show() override {
        HouseAdOverlay* overlay = TakeForShowing();
        if (!overlay) return;
        if (m_events.opening) m_events.opening();
        overlay->OpenInterstitial(WhileAlive([this] {
            if (m_events.closed) m_events.closed();
        }));
    }
};

}  // namespace

class HouseAdvertisingKit::Video : public IRewardedVideo, HouseAdvert<RewardedVideoEvents> {
public:
    explicit Video(const HouseAdvertisingKit& kit) : HouseAdvert(kit) {}
    void SetEvents(RewardedVideoEvents events) override { m_events = std::move(events); }
    void LoadAd(const AdRequest&, const std::string&) override {
        AnswerLoad(
            [](const HouseAdvertisingKit& kit) { return kit.fill.videoAvailable && kit.videoSeconds > 0; },
            HouseAdvertisingKit::NoVideoText, nullptr, [this] { m_loaded = false; });
    }
    bool IsLoaded() const override { return m_loaded; }
    void Show() override {
        HouseAdOverlay* overlay = TakeForShowing();
        if (!overlay) return;
        if (m_events.opened) m_events.opened();
        overlay->OpenRewardVideo(m_kit.videoSeconds, WhileAlive([this] {
                                     if (m_events.rewarded) m_events.rewarded(1, "house");
                                 }),
                                 WhileAlive([this] {
                                     if (m_events.closed) m_events.closed();
                                 }));
    }
};

HouseAdvertisingKit::HouseAdvertisingKit(float seconds) : videoSeconds(seconds) {}
HouseAdvertisingKit::~HouseAdvertisingKit() = default;

void HouseAdvertisingKit::Initialize(const std::string&) {
    m_initialized = true;
}

std::unique_ptr<IBannerView> HouseAdvertisingKit::CreateBanner(const std::string&, AdSize,
                                                               AdPosition position) {
    return std::make_unique<Banner>(*this, position);
}

std::unique_ptr<IInterstitialAd> HouseAdvertisingKit::CreateInterstitial(const std::string&) {
    return std::make_unique<Interstitial>(*this);
}

IRewardedVideo* HouseAdvertisingKit::RewardedVideo() {
    if (!m_video) m_video = std::make_unique<Video>(*this);
    return m_video.get();
}

}  // namespace platform
