#pragma once
// What belongs to the device and the sign-in rather than to the server account: the device
// platform, the login type used last and the linked friend platform (both kept in the encrypted
// store as enumeration names), the platform user id of the current sign-in, the language.
// On the persistent object tagged "game_info".
#include <cstdint>
#include <string>

#include "runtime/Component.h"
#include "shell/EnumUtil.h"
#include "shell/SystemLanguage.h"

enum class PLATFORMTYPE : int { NONE = 0, ANDROID = 1, IOS = 2, PC = 3 };
DORVANI_ENUM_NAMES(PLATFORMTYPE, NONE, ANDROID, IOS, PC)

enum class PLATFORM_LOGINTYPE : int {
    NONE = 0,
    PC_ID = 1,
    GUEST = 2,
    FACEBOOK = 3,
    GOOGLE = 4,
    GAMECENTER = 5
};
DORVANI_ENUM_NAMES(PLATFORM_LOGINTYPE, NONE, PC_ID, GUEST, FACEBOOK, GOOGLE, GAMECENTER)

namespace rt {
class IPreferences;
}

class PlatformManager : public rt::Component {
public:
    static PlatformManager* Get();

    // A missing or unknown stored name reads as NONE (names are parsed exactly).
    PLATFORM_LOGINTYPE GetLastLoginPlatformType() const;
    void SetLastLoginPlatformType(PLATFORM_LOGINTYPE type);
    PLATFORM_LOGINTYPE GetFriendPlatformType() const;
    void SetFriendPlatformType(PLATFORM_LOGINTYPE type);

    // Stores the choice and makes the texts reload in it.
    void SetLanguageType(SystemLanguage language);
    // The language the texts are shown in: the stored choice when the game has texts in it
    // (English, Korean), else English.
    SystemLanguage GetLanguageType() const;

    // The build's platform: Android, else iOS, else desktop.
    static PLATFORMTYPE DecidePlatform();

    PLATFORMTYPE m_platformType = PLATFORMTYPE::NONE;
    std::string m_platformUserID;
    // The method of the sign-in under way or made in this run; NONE: the stored one. A typed
    // desktop id is stored only once the server accepts it, so its sign-in is named here first.
    PLATFORM_LOGINTYPE m_signInType = PLATFORM_LOGINTYPE::NONE;
    // The method requests name: the one under way, else the stored one.
    PLATFORM_LOGINTYPE SignInType() const {
        return m_signInType != PLATFORM_LOGINTYPE::NONE ? m_signInType : GetLastLoginPlatformType();
    }
    SystemLanguage m_selectLanguage = SystemLanguage::Unknown;

protected:
    void Start() override;

private:
    rt::IPreferences* Store() const;
    PLATFORM_LOGINTYPE ReadType(std::string_view key) const;
    void WriteType(std::string_view key, PLATFORM_LOGINTYPE type);
};
