#pragma once
// The user's two sound switches and the ids of the last desktop and guest sign-ins, kept in the
// device's encrypted preference store; the music switch is applied to the sound player.
// On the persistent object tagged "Manager".
//
// A stored switch is on when its key is missing or its integer is exactly 1; any other value
// reads as off. Missing ids read as the empty string.
#include <string>
#include <string_view>

#include "runtime/Component.h"

namespace rt {
class IPreferences;
}

class OptionManager : public rt::Component {
public:
    // Every key the client stores in the encrypted store; the last three belong to the platform
    // settings (login type, linked friend platform, language) and are listed here so that the
    // names live in one place.
    struct Keys {
        static constexpr std::string_view BGMSound = "BGMSound_Option";
        static constexpr std::string_view EffectSound = "EffectSound_Option";
        static constexpr std::string_view LastLoginPCID = "LastLoginPCID";
        static constexpr std::string_view LastLoginGuestID = "LastLoginGuestID";
        static constexpr std::string_view LastLoginPlatformType = "LastLoginPlatformType";
        static constexpr std::string_view FriendInfoPlatformType = "FriendInfoPlatformType";
        static constexpr std::string_view LanguageOption = "Language_Option";
    };

    static OptionManager* Get();

    // Writes both stored switches back and makes the music mute match the music switch; the
    // login state calls it on entry.
    void Initialize();

    bool GetBGMSoundOption();
    // Stores the switch and mutes or unmutes the music at once.
    void SetBGMSoundOption(bool on);
    bool GetEffectSoundOption();
    // Stores the switch; the sound player asks EffectSound before each effect, so effects
    // already playing are not cut.
    void SetEffectSoundOption(bool on);

    std::string GetLastLoginPCID() const;
    void SetLastLoginPCID(std::string_view id);
    std::string GetLastLoginGuestID() const;
    void SetLastLoginGuestID(std::string_view id);

    bool BGMSound = false;     // false until read
    bool EffectSound = false;  // false until read
    std::string m_localizeTxtFieldName = "Text";

protected:
    void Awake() override;

private:
    rt::IPreferences* Store() const;
    bool ReadSwitch(std::string_view key) const;
    void WriteSwitch(std::string_view key, bool on);
    // Lets the sound player ask the effects switch, once both exist.
    void ConnectSoundPlayer();
};
