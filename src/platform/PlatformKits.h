#pragma once
// The kits the adapters stand on, one of each kind per runtime. The desktop's own are made on
// first use: the house advertising kit, the local play services and a social network that is
// not available; the program's --social-kit FILE puts the file-backed one in, tests their own.
#include <memory>

#include "platform/IAdvertisingKit.h"
#include "platform/IPlayServicesKit.h"
#include "platform/ISocialKit.h"
#include "shell/Singleton.h"

struct PlatformKits : Singleton<PlatformKits> {
    platform::IAdvertisingKit& Ads();
    platform::ISocialKit& Social();
    platform::IPlayServicesKit& PlayServices();

    void SetAds(std::unique_ptr<platform::IAdvertisingKit> kit) { m_ads = std::move(kit); }
    void SetSocial(std::unique_ptr<platform::ISocialKit> kit) { m_social = std::move(kit); }
    void SetPlayServices(std::unique_ptr<platform::IPlayServicesKit> kit) { m_playServices = std::move(kit); }

private:
    std::unique_ptr<platform::IAdvertisingKit> m_ads;
    std::unique_ptr<platform::ISocialKit> m_social;
    std::unique_ptr<platform::IPlayServicesKit> m_playServices;
};
