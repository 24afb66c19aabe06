#pragma once
// The two banners: the top banner of offline matches and the centre banner (a medium rectangle)
// of the exit popup. Each is requested once per run, when the adapter is initialised; Show and
// Hide record the wish, and a banner that loads later follows the last wish.
#include <memory>
#include <string>

#include "platform/IAdvertisingKit.h"
#include "runtime/Component.h"

class GoogleADMobManager_Banner : public rt::Component {
public:
    void RequestBanner(platform::IAdvertisingKit& kit);
    void Show();
    void Hide();

    std::unique_ptr<platform::IBannerView> bannerView;
    bool isLoaded = false;
    bool isShowTime = false;
    std::string bannerUnitId;

protected:
    virtual platform::AdSize Size() const = 0;
    virtual platform::AdPosition Position() const = 0;
    virtual std::string ConfiguredUnitId() const = 0;

private:
    void HandleAdLoaded();
};

class GoogleADMobManager_BannerTop : public GoogleADMobManager_Banner {
public:
    static GoogleADMobManager_BannerTop* Get();

protected:
    platform::AdSize Size() const override { return platform::AdSize::SmartBanner; }
    platform::AdPosition Position() const override { return platform::AdPosition::Top; }
    std::string ConfiguredUnitId() const override;
};

class GoogleADMobManager_BannerCenter : public GoogleADMobManager_Banner {
public:
    static GoogleADMobManager_BannerCenter* Get();

protected:
    platform::AdSize Size() const override { return platform::AdSize::MediumRectangle; }
    platform::AdPosition Position() const override { return platform::AdPosition::Center; }
    std::string ConfiguredUnitId() const override;
};
