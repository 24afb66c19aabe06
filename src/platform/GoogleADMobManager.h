#pragma once
// The advertising adapter's root, on the persistent object tagged "Manager" beside its four
// kinds (GoogleADMobManager_BannerTop, _BannerCenter, _Interstitial, _Reward): it initialises the
// kit once per run, on the first sign-in that asks, then the rewarded video and the three adverts.
// The application id, unit ids, test mode and test devices come from the build's configuration.
#include <string>

#include "platform/IAdvertisingKit.h"
#include "runtime/Component.h"

class GoogleADMobManager : public rt::Component {
public:
    static GoogleADMobManager* Get();

    // The login routine calls it at each sign-in attempt; only the first with an application id
    // does anything.
    void InitADMob();

    // Every load's request: the build's test devices and keywords, not child-directed.
    static platform::AdRequest CreateAdRequest();
    // The unit id of a kind in the current mode: the test unit in test mode.
    enum class Unit { BannerTop, BannerCenter, Interstitial, Reward };
    std::string UnitId(Unit unit) const;

    // Adds the adapter's five components to the manager object.
    static void AddComponents(rt::GameObject& manager);

    bool m_isTestMode = false;
    std::string appId = "unexpected_platform";
    bool alreadyInitialize = false;

protected:
    void Awake() override;
};
