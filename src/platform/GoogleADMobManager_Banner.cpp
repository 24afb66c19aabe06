/*
 * Creates a banner view, loads it and keeps it in step with the last wish to show or hide.
 * RequestBanner makes the view and starts the load; Show and Hide record the wish at once but
 * touch the view only after HandleAdLoaded has marked it loaded. The top and centre classes supply
 * the size, position and unit id.
 */
#include "platform/GoogleADMobManager_Banner.h"

#include "platform/GoogleADMobManager.h"
#include "platform/PlatformLog.h"
#include "runtime/Shared.h"
#include "runtime/WeakRef.h"
#include "shell/DebugUtil.h"
#include "shell/SW_TAG.h"

using platform::PLATFORM;

void GoogleADMobManager_Banner::RequestBanner(platform::IAdvertisingKit& kit) {
    bannerUnitId = ConfiguredUnitId();
    // The old view is released before its successor is created. Clearing isLoaded keeps Show and
    // Hide off the new view until it has loaded, while the wish in isShowTime is kept.
    bannerView.reset();
    isLoaded = false;
    bannerView = kit.CreateBanner(bannerUnitId, Size(), Position());
    if (!bannerView) return;
    // The event may be raised after this component is gone, so it holds a weak reference and does
    // nothing once that gives null.
    rt::WeakRef<GoogleADMobManager_Banner> self(this);
    platform::AdEvents events;
    events.loaded = [self] {
        if (auto* banner = self.Get()) banner->HandleAdLoaded();
    };
    events.failedToLoad = [](const std::string& message) {
        DebugUtil::Log(PLATFORM,
                       std::string("HandleFailedToReceiveAd event received with message: ") + message);
    };
    events.opening = [] { DebugUtil::Log(PLATFORM, "HandleAdOpened event received"); };
    events.closed = [] { DebugUtil::Log(PLATFORM, "HandleAdClosed event received"); };
    events.leavingApplication = [] { DebugUtil::Log(PLATFORM, "HandleAdLeavingApplication event received"); };
    // Attached before the load starts, so that an answer raised during LoadAd is not missed.
    bannerView->SetEvents(std::move(events));
    bannerView->LoadAd(GoogleADMobManager::CreateAdRequest());
}

void GoogleADMobManager_Banner::HandleAdLoaded() {
    DebugUtil::Log(PLATFORM, "HandleAdLoaded event received");
    isLoaded = true;
    // A Show asked for during the load takes effect here. If nobody has asked, isShowTime is still
    // false and the new banner is hidden.
    if (isShowTime)
        Show();
    else
        Hide();
}

void GoogleADMobManager_Banner::Show() {
    isShowTime = true;
    if (isLoaded && bannerView) bannerView->Show();
}

void GoogleADMobManager_Banner::Hide() {
    isShowTime = false;
    if (isLoaded && bannerView) bannerView->Hide();
}

GoogleADMobManager_BannerTop* GoogleADMobManager_BannerTop::Get() {
    return rt::TaggedComponent<GoogleADMobManager_BannerTop>(SW_TAG::MANAGER);
}

std::string GoogleADMobManager_BannerTop::ConfiguredUnitId() const {
    const GoogleADMobManager* root = GoogleADMobManager::Get();
    return root ? root->UnitId(GoogleADMobManager::Unit::BannerTop) : std::string();
}

GoogleADMobManager_BannerCenter* GoogleADMobManager_BannerCenter::Get() {
    return rt::TaggedComponent<GoogleADMobManager_BannerCenter>(SW_TAG::MANAGER);
}

std::string GoogleADMobManager_BannerCenter::ConfiguredUnitId() const {
    const GoogleADMobManager* root = GoogleADMobManager::Get();
    return root ? root->UnitId(GoogleADMobManager::Unit::BannerCenter) : std::string();
}
