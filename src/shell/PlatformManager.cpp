#include "shell/PlatformManager.h"

#include "runtime/IPreferences.h"
#include "runtime/Runtime.h"
#include "runtime/Shared.h"
#include "shell/DebugUtil.h"
#include "shell/LocalizeManager.h"
#include "shell/OptionManager.h"
#include "shell/SW_TAG.h"
#include "shell/Util.h"

PlatformManager* PlatformManager::Get() {
    return rt::TaggedComponent<PlatformManager>(SW_TAG::GAME_INFO);
}

void PlatformManager::Start() {
    m_platformType = DecidePlatform();
    // The stored language is taken only while none is selected, so a choice made before Start is
    // not overwritten. A name that does not parse leaves Unknown, which GetLanguageType shows as
    // English.
    if (rt::IPreferences* store = Store(); store && m_selectLanguage == SystemLanguage::Unknown)
        if (auto stored =
                EnumUtil::Parse<SystemLanguage>(store->GetString(OptionManager::Keys::LanguageOption, "")))
            m_selectLanguage = *stored;
}

SystemLanguage PlatformManager::GetLanguageType() const {
    return m_selectLanguage == SystemLanguage::Korean ? SystemLanguage::Korean : SystemLanguage::English;
}

PLATFORMTYPE PlatformManager::DecidePlatform() {
    // The first test that holds decides; NONE is left for a build that matches none of them.
    if (Util::IsAndroid()) return PLATFORMTYPE::ANDROID;
    if (Util::IsIOS()) return PLATFORMTYPE::IOS;
    if (Util::IsWindowsMode()) return PLATFORMTYPE::PC;
    return PLATFORMTYPE::NONE;
}

rt::IPreferences* PlatformManager::Store() const {
    // Null when there is no current runtime or it has no encrypted store, so callers check before
    // use.
    rt::Runtime* runtime = rt::Runtime::Current();
    return runtime ? runtime->SecurePreferences() : nullptr;
}

PLATFORM_LOGINTYPE PlatformManager::ReadType(std::string_view key) const {
    rt::IPreferences* store = Store();
    if (!store || !store->HasKey(key)) return PLATFORM_LOGINTYPE::NONE;
    return EnumUtil::Parse<PLATFORM_LOGINTYPE>(store->GetString(key)).value_or(PLATFORM_LOGINTYPE::NONE);
}

void PlatformManager::WriteType(std::string_view key, PLATFORM_LOGINTYPE type) {
    rt::IPreferences* store = Store();
    // A missing store and a failed write end in the same warning; the caller is not told.
    if (!store || !store->SetString(key, EnumUtil::Name(type)))
        DebugUtil::Warning("PlatformManager : {0} was not stored", key);
}

PLATFORM_LOGINTYPE PlatformManager::GetLastLoginPlatformType() const {
    return ReadType(OptionManager::Keys::LastLoginPlatformType);
}
void PlatformManager::SetLastLoginPlatformType(PLATFORM_LOGINTYPE type) {
    m_signInType = type;
    WriteType(OptionManager::Keys::LastLoginPlatformType, type);
}
PLATFORM_LOGINTYPE PlatformManager::GetFriendPlatformType() const {
    return ReadType(OptionManager::Keys::FriendInfoPlatformType);
}
void PlatformManager::SetFriendPlatformType(PLATFORM_LOGINTYPE type) {
    WriteType(OptionManager::Keys::FriendInfoPlatformType, type);
}

void PlatformManager::SetLanguageType(SystemLanguage language) {
    // The field must change before the notice below, since the reload asks for the current
    // language at that moment. The store receives the language as chosen, even one that is shown
    // in English.
    m_selectLanguage = language;
    if (rt::IPreferences* store = Store())
        store->SetString(OptionManager::Keys::LanguageOption, EnumUtil::Name(language));
    if (LocalizeManager* texts = LocalizeManager::Get()) texts->Notify_ChangeLanguage();
}
