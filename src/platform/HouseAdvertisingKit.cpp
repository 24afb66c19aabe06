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

class Banner : public IBannerView {
public:
    Banner(const HouseAdvertisingKit& kit, AdPosition position) : m_kit(kit), m_position(position) {}
    void SetEvents(AdEvents events) override { m_events = std::move(events); }
    void LoadAd(const AdRequest&) override {
        DeferWhileAlive(m_alive, [this] {
            if (!m_kit.fill.banners) {
                if (m_events.failedToLoad) m_events.failedToLoad(HouseAdvertisingKit::NoAdvertText);
                return;
            }
            // A loaded banner shows itself, as the kits' do; the adapter hides it when unwanted.
            m_loaded = true;
            SetShown(true);
            if (m_events.loaded) m_events.loaded();
        });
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

    const HouseAdvertisingKit& m_kit;
    AdPosition m_position;
    AdEvents m_events;
    bool m_loaded = false;
    Alive m_alive = std::make_shared<bool>(true);
};

class Interstitial : public IInterstitialAd {
public:
    explicit Interstitial(const HouseAdvertisingKit& kit) : m_kit(kit) {}
    void SetEvents(AdEvents events) override { m_events = std::move(events); }
    void LoadAd(const AdRequest&) override {
        DeferWhileAlive(m_alive, [this] {
            if (!m_kit.fill.interstitial) {
                if (m_events.failedToLoad) m_events.failedToLoad(HouseAdvertisingKit::NoAdvertText);
                return;
            }
            m_loaded = true;
            if (m_events.loaded) m_events.loaded();
        });
    }
    bool IsLoaded() const override { return m_loaded; }
    void Show() override {
        if (!m_loaded) return;
        HouseAdOverlay* overlay = HouseAdOverlay::Obtain();
        if (!overlay) return;
        // One showing per load, as the kits' full-screen adverts.
        m_loaded = false;
        if (m_events.opening) m_events.opening();
        overlay->OpenInterstitial([weak = std::weak_ptr<bool>(m_alive), this] {
            if (!weak.expired() && m_events.closed) m_events.closed();
        });
    }

private:
    const HouseAdvertisingKit& m_kit;
    AdEvents m_events;
    bool m_loaded = false;
    Alive m_alive = std::make_shared<bool>(true);
};

}  // namespace

class HouseAdvertisingKit::Video : public IRewardedVideo {
public:
    explicit Video(const HouseAdvertisingKit& kit) : m_kit(kit) {}
    void SetEvents(RewardedVideoEvents events) override { m_events = std::move(events); }
    void LoadAd(const AdRequest&, const std::string&) override {
        DeferWhileAlive(m_alive, [this] {
            if (!m_kit.fill.videoAvailable || m_kit.videoSeconds <= 0) {
                m_loaded = false;
                if (m_events.failedToLoad) m_events.failedToLoad(HouseAdvertisingKit::NoVideoText);
                return;
            }
            m_loaded = true;
            if (m_events.loaded) m_events.loaded();
        });
    }
    bool IsLoaded() const override { return m_loaded; }
    void Show() override {
        if (!m_loaded) return;
        HouseAdOverlay* overlay = HouseAdOverlay::Obtain();
        if (!overlay) return;
        m_loaded = false;
        if (m_events.opened) m_events.opened();
        std::weak_ptr<bool> weak = m_alive;
        overlay->OpenRewardVideo(
            m_kit.videoSeconds,
            [weak, this] {
                if (!weak.expired() && m_events.rewarded) m_events.rewarded(1, "house");
            },
            [weak, this] {
                if (!weak.expired() && m_events.closed) m_events.closed();
            });
    }

private:
    const HouseAdvertisingKit& m_kit;
    RewardedVideoEvents m_events;
    bool m_loaded = false;
    Alive m_alive = std::make_shared<bool>(true);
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
