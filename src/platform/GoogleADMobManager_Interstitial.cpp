/*
 * Keeps a full-screen advert requested ahead of its use. RequestInterstitial creates the advert,
 * attaches its events and starts the load, and ShowInterstitial shows it if it is ready. Closing
 * it starts a short routine that goes back to RequestInterstitial, which forms the cycle.
 */
#include "platform/GoogleADMobManager_Interstitial.h"

#include "platform/GoogleADMobManager.h"
#include "platform/PlatformKits.h"
#include "platform/PlatformLog.h"
#include "runtime/Shared.h"
#include "runtime/WeakRef.h"
#include "shell/DebugUtil.h"
#include "shell/SW_TAG.h"

using platform::PLATFORM;

GoogleADMobManager_Interstitial* GoogleADMobManager_Interstitial::Get() {
    return rt::TaggedComponent<GoogleADMobManager_Interstitial>(SW_TAG::MANAGER);
}

void GoogleADMobManager_Interstitial::RequestInterstitial() {
    const GoogleADMobManager* root = GoogleADMobManager::Get();
    adUnitId = root ? root->UnitId(GoogleADMobManager::Unit::Interstitial) : std::string();
    // Releases the previous advert first, so this component does not hold two at a time.
    interstitial.reset();
    interstitial = PlatformKits::Get().Ads().CreateInterstitial(adUnitId);
    if (!interstitial) return;
    rt::WeakRef<GoogleADMobManager_Interstitial> self(this);
    platform::AdEvents events;
    events.loaded = [] { DebugUtil::Log(PLATFORM, "HandleInterstitialLoaded event received"); };
    events.failedToLoad = [](const std::string& message) {
        DebugUtil::Log(PLATFORM,
                       std::string("HandleInterstitialFailedToLoad event received with message: ") + message);
    };
    events.opening = [] { DebugUtil::Log(PLATFORM, "HandleInterstitialOpened event received"); };
    events.closed = [self] {
        DebugUtil::Log(PLATFORM, "HandleInterstitialClosed event received");
        // A new request destroys the advert that is raising this event. The routine's wait lets
        // the handler return before that happens.
        if (auto* me = self.Get()) me->StartRoutine(me->RequestAgainLater());
    };
    events.leavingApplication = [] {
        DebugUtil::Log(PLATFORM, "HandleInterstitialLeftApplication event received");
    };
    interstitial->SetEvents(std::move(events));
    interstitial->LoadAd(GoogleADMobManager::CreateAdRequest());
}

rt::Routine GoogleADMobManager_Interstitial::RequestAgainLater() {
    co_await rt::Seconds{1.f};
    RequestInterstitial();
}

void GoogleADMobManager_Interstitial::ShowInterstitial() {
    if (!interstitial) return;
    // An ask that comes before the load has finished is logged and dropped; it is not remembered
    // for later, unlike a banner's wish.
    if (interstitial->IsLoaded())
        interstitial->Show();
    else
        DebugUtil::Log(PLATFORM, "Interstitial is not ready yet");
}
