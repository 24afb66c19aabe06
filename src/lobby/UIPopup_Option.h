#pragma once
// The options: music and effects switches, the display language (applied at once to every text
// that shows), the rules, the support mail, the privacy and store pages, the play-services
// leaderboard and achievements, and switching the account.
#include <string>
#include <utility>
#include <vector>

#include "shell/SystemLanguage.h"
#include "ui/IUIPopup.h"

namespace rt {
class Label;
}
struct PopupLayer;

class UIPopup_Option : public IUIPopup {
public:
    static UIPopup_Option* Create(PopupLayer& layer);

    POPUP_TYPE GetPopupType() override { return POPUP_TYPE::OPTION; }
    void OnOpenPopup(OnCloseCallback closeCallback) override;

    void SelectLanguage(SystemLanguage language);
    void OnClick_Close();
    void OnClick_SelectLanguage();
    void OnClick_LanguageSlot(SystemLanguage language);
    void OnClick_Mute_BackMusic();
    void OnClick_Mute_EffectSound();
    void OnClick_GameRule();
    void OnClick_Support();
    static std::string EscapeURL(const std::string& text);
    // The support mail's address, subject and body.
    static std::string SupportMailURL();
    void OnClick_PrivateInfomation();
    void OnClick_Vote();
    void OnClick_Leaderboard();
    void OnClick_Archievement();
    void OnClick_GoogleService();
    // Closes the connection and signs out of the play services and the social network.
    static void SignOutEverywhere();

    rt::Label* m_languageName = nullptr;
    rt::GameObject* m_selectLanguage = nullptr;
    rt::GameObject* m_muteBGMIcon = nullptr;
    rt::GameObject* m_muteEffectSoundIcon = nullptr;
    rt::Label* m_servieLoginLabel = nullptr;
    rt::GameObject* m_connectGoogleGameGO = nullptr;
    // The language slots: language, ticked look, name.
    struct LanguageSlot {
        SystemLanguage language;
        rt::GameObject* checkOn;
        rt::Label* name;
    };
    std::vector<LanguageSlot> m_languageSlots;
};
