/*
 * Makes the desktop kits on first request and returns the same object afterwards, unless a setter
 * replaces it.
 */
#include "platform/PlatformKits.h"

#include "platform/HouseAdvertisingKit.h"
#include "platform/LocalPlayServicesKit.h"
#include "platform/PlatformConfig.h"
#include "platform/UnavailableSocialKit.h"

platform::IAdvertisingKit& PlatformKits::Ads() {
    // The video length is read only when the kit is made, so later configuration changes do not
    // reach it.
    if (!m_ads)
        m_ads = std::make_unique<platform::HouseAdvertisingKit>(PlatformConfig::Loaded().houseVideoSeconds);
    return *m_ads;
}

platform::ISocialKit& PlatformKits::Social() {
    if (!m_social) m_social = std::make_unique<platform::UnavailableSocialKit>();
    return *m_social;
}

platform::IPlayServicesKit& PlatformKits::PlayServices() {
    if (!m_playServices) m_playServices = std::make_unique<platform::LocalPlayServicesKit>();
    return *m_playServices;
}
