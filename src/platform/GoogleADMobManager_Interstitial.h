#pragma once
// The full-screen advert shown when an offline match is left; after each close the next one is
// requested a second later (engine time). A failed load is not retried.
#include <memory>
#include <string>

#include "platform/IAdvertisingKit.h"
#include "runtime/Component.h"
#include "runtime/Routine.h"

class GoogleADMobManager_Interstitial : public rt::Component {
public:
    static GoogleADMobManager_Interstitial* Get();

    void RequestInterstitial();
    void ShowInterstitial();

    std::unique_ptr<platform::IInterstitialAd> interstitial;
    std::string adUnitId;

private:
    rt::Routine RequestAgainLater();
};
