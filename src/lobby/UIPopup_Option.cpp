#include "lobby/UIPopup_Option.h"

#include <cctype>
#include <cstdio>

#include "lobby/LobbyUI.h"
#include "match_ui/MatchUIBuilder.h"
#include "network/NetworkHandler.h"
#include "platform/FacebookManager.h"
#include "platform/PlatformConfig.h"
#include "platform/SocialServiceManager.h"
#include "runtime/GameObject.h"
#include "runtime/IDevice.h"
#include "runtime/Runtime.h"
#include "shell/MainUserDataInfo.h"
#include "shell/OptionManager.h"
#include "shell/PlatformAdapters.h"
#include "shell/PlatformManager.h"
#include "shell/SceneControlManager.h"
#include "shell/Util.h"
#include "ui/PopupLayer.h"
#include "ui/UILocalizeText.h"

namespace {

// Does nothing when there is no current runtime or it has no device.
void Open(const std::string& url) {
    rt::Runtime* runtime = rt::Runtime::Current();
    if (rt::IDevice* device = runtime ? runtime->Device() : nullptr) device->OpenURL(url);
}

// A switch row: caption, the button, and the mute mark over its icon.
rt::GameObject* SwitchRow(rt::GameObject* card, const std::string& name, std::string_view key,
                          std::string_view fallback, const char* icon, float y,
                          std::function<void()> onClick) {
    lobbyui::LText(card, name + "Title", key, fallback, -120, y, 320, 50, ui::text::Body, ui::color::Navy,
                   rt::TextAlign::Left);
    // The caption is empty because the icon is drawn in its place.
    rt::Button* b =
        ui::MakeButton(card, name, "", 200, y, 100, 76, std::move(onClick), ui::ButtonStyle::Primary);
    ui::Box(&b->GetGameObject(), "Icon", icon, 0, 0, 48, 48);
    // Has the size of the button, so the dimming covers it fully. This node is what the function
    // returns; the caller keeps it and shows it while the sound is off.
    rt::GameObject* mute = ui::Node(&b->GetGameObject(), "Mute", 0, 0, 100, 76);
    ui::Box(mute, "Dim", ui::sprite::Button, 0, 0, 100, 76, rt::Color{0.55f, 0.58f, 0.65f, 0.9f});
    rt::Sprite* slash = ui::Box(mute, "Slash", "Rect", 0, 0, 8, 70, ui::color::Danger);
    // Turns the upright 8 by 70 bar into a diagonal stroke through the icon.
    slash->GetGameObject().SetLocalRotation(45);
    return mute;
}

}  // namespace

UIPopup_Option* UIPopup_Option::Create(PopupLayer& layer) {
    ui::PopupFrame frame =
        lobbyui::Frame(layer.root, "UIPopup_Option", "Option_Title", "Settings", 1060, [] {});
    auto* popup = frame.root->AddComponent<UIPopup_Option>();
    frame.close->SetOnClick([popup] { popup->OnClick_Close(); });
    rt::GameObject* card = frame.card;
    popup->m_muteBGMIcon = SwitchRow(card, "BtnMusic", "Option_Music", "Music", "Music", -400,
                                     [popup] { popup->OnClick_Mute_BackMusic(); });
    popup->m_muteEffectSoundIcon = SwitchRow(card, "BtnEffects", "Option_Effects", "Sound effects", "Sound",
                                             -310, [popup] { popup->OnClick_Mute_EffectSound(); });
    lobbyui::LText(card, "LanguageTitle", "Option_Language", "Language", -120, -220, 320, 50, ui::text::Body,
                   ui::color::Navy, rt::TextAlign::Left);
    rt::Button* language = ui::MakeButton(
        card, "BtnLanguage", "", 150, -220, 220, 76, [popup] { popup->OnClick_SelectLanguage(); },
        ui::ButtonStyle::Secondary);
    popup->m_languageName = ui::ButtonLabel(language);

    struct Action {
        const char* name;
        const char* key;
        const char* fallback;
        void (UIPopup_Option::*click)();
    };
    const Action actions[] = {
        {"BtnGameRule", "Option_Rules", "How to play", &UIPopup_Option::OnClick_GameRule},
        {"BtnSupport", "Option_Support", "Support", &UIPopup_Option::OnClick_Support},
        {"BtnPrivacy", "Option_Privacy", "Privacy", &UIPopup_Option::OnClick_PrivateInfomation},
        {"BtnVote", "Option_Vote", "Rate the game", &UIPopup_Option::OnClick_Vote},
        {"BtnLeaderboard", "Option_Leaderboard", "Leaderboard", &UIPopup_Option::OnClick_Leaderboard},
        {"BtnAchievement", "Option_Achievement", "Achievements", &UIPopup_Option::OnClick_Archievement},
    };
    for (int k = 0; k < 6; ++k) {
        const Action& a = actions[k];
        lobbyui::LButton(
            card, a.name, a.key, a.fallback, k % 2 == 0 ? -145 : 145, -100 + float(k / 2) * 110, 270, 90,
            [popup, click = a.click] { (popup->*click)(); }, ui::ButtonStyle::Secondary);
    }
    popup->m_servieLoginLabel =
        ui::Text(card, "ServiceLogin", "", 0, 250, 560, 40, ui::text::Small, ui::color::Secondary);
    popup->m_connectGoogleGameGO =
        &lobbyui::LButton(card, "BtnSwitchAccount", "Option_SwitchAccount", "Switch account", 0, 320, 400, 88,
                          [popup] { popup->OnClick_GoogleService(); })
             ->GetGameObject();
    lobbyui::LText(card, "Version", "Option_Version", "Dorvani", 0, 430, 560, 36, ui::text::Small,
                   ui::color::Secondary);

    // The language panel over the card.
    popup->m_selectLanguage = ui::Node(card, "LanguagePanel", 150, -70, 260, 230);
    ui::Box(popup->m_selectLanguage, "Back", ui::sprite::Card, 0, 0, 260, 230, ui::color::White);
    const std::pair<SystemLanguage, std::pair<const char*, const char*>> languages[] = {
        {SystemLanguage::English, {"Language_English", "English"}},
        {SystemLanguage::Korean, {"Language_Korean", "Korean"}}};
    float y = -50;
    for (const auto& [lang, text] : languages) {
        const std::string name = "Slot_" + std::string(EnumUtil::Name(lang));
        rt::Button* slot = ui::MakeButton(
            popup->m_selectLanguage, name, "", 0, y, 230, 84,
            [popup, l = lang] { popup->OnClick_LanguageSlot(l); }, ui::ButtonStyle::Plain);
        rt::Label* label = ui::ButtonLabel(slot);
        // Each language is named in itself, so it can be found whatever is shown.
        label->SetText(lang == SystemLanguage::Korean ? "한국어" : "English");
        rt::GameObject* tick =
            &ui::Box(&slot->GetGameObject(), "CheckOn", "Check", 90, 0, 36, 36, ui::color::Gold)
                 ->GetGameObject();
        popup->m_languageSlots.push_back({lang, tick, label});
        (void)text;
        y += 100;
    }
    popup->m_selectLanguage->SetActive(false);
    frame.root->SetActive(false);
    layer.popups->AddPopup(popup);
    return popup;
}

// Brings every changeable part up to date, as options or sign-in may have changed while the popup
// was hidden. The mute marks are the reverse of the options: an option that is on hides its mark.
// Without an OptionManager both marks are hidden, and without a PlatformManager English is shown
// as selected.
void UIPopup_Option::OnOpenPopup(OnCloseCallback closeCallback) {
    IUIPopup::OnOpenPopup(std::move(closeCallback));
    OptionManager* options = OptionManager::Get();
    Util::SetActiveObject(m_muteBGMIcon, options && !options->GetBGMSoundOption());
    Util::SetActiveObject(m_muteEffectSoundIcon, options && !options->GetEffectSoundOption());
    const PlatformManager* platform = PlatformManager::Get();
    SelectLanguage(platform ? platform->GetLanguageType() : SystemLanguage::English);
    const IPlayServicesAdapter* play = PlatformAdapters::Get().playServices.get();
    // A missing adapter counts as not signed in.
    const bool signedIn = play && play->IsSignedIn();
    if (m_servieLoginLabel)
        ui::UILocalizeText::Attach(
            m_servieLoginLabel, signedIn ? "Common_0036" : "Common_0017",
            signedIn ? "Signed in to play services" : "Not signed in to play services");
}

// Only updates the display; storing the language is left to OnClick_LanguageSlot. It ticks the
// matching slot, copies that slot's own text to the language button and closes the panel, so
// reopening the popup also starts with the panel shut. A language with no slot gets no tick and an
// empty caption.
void UIPopup_Option::SelectLanguage(SystemLanguage language) {
    if (!m_selectLanguage) return;
    std::string shown;
    for (const LanguageSlot& slot : m_languageSlots) {
        Util::SetActiveObject(slot.checkOn, slot.language == language);
        if (slot.language == language && slot.name) shown = slot.name->Text();
    }
    if (m_languageName) m_languageName->SetText(shown);
    Util::SetActiveObject(m_selectLanguage, false);
}

// Stores the choice first, then shows it in the UIPopup_Option found under either popup type, not
// just in the one that was clicked. A type with no such popup is skipped.
void UIPopup_Option::OnClick_LanguageSlot(SystemLanguage language) {
    if (PlatformManager* platform = PlatformManager::Get()) platform->SetLanguageType(language);
    for (POPUP_TYPE type : {POPUP_TYPE::SELECT_LANGUAGE, POPUP_TYPE::OPTION})
        if (auto* option = lobbyui::Find<UIPopup_Option>(type)) option->SelectLanguage(language);
}

void UIPopup_Option::OnClick_Close() {
    lobbyui::Close(POPUP_TYPE::OPTION);
}

void UIPopup_Option::OnClick_SelectLanguage() {
    Util::SetActiveObject(m_selectLanguage, !m_selectLanguage->ActiveSelf());
}

// The value read is the state before the switch, so it also says whether the mark must now appear:
// with music on, the option is set to off and the mark is shown. Without an OptionManager nothing
// changes, so the mark never disagrees with the option.
void UIPopup_Option::OnClick_Mute_BackMusic() {
    OptionManager* options = OptionManager::Get();
    if (!options) return;
    const bool on = options->GetBGMSoundOption();
    options->SetBGMSoundOption(!on);
    Util::SetActiveObject(m_muteBGMIcon, on);
}

// Same order as for the music: the old value decides both the new option and the mark.
void UIPopup_Option::OnClick_Mute_EffectSound() {
    OptionManager* options = OptionManager::Get();
    if (!options) return;
    const bool on = options->GetEffectSoundOption();
    options->SetEffectSoundOption(!on);
    Util::SetActiveObject(m_muteEffectSoundIcon, on);
}

void UIPopup_Option::OnClick_GameRule() {
    lobbyui::Open(POPUP_TYPE::GAMERULE);
}

// Percent-encodes text for use inside a query. Letters, digits and - _ . ~ pass through and every
// other byte becomes an escape, so a character of several UTF-8 bytes yields several escapes.
std::string UIPopup_Option::EscapeURL(const std::string& text) {
    std::string out;
    // The bytes are read as unsigned because std::isalnum is undefined for negative values, which
    // bytes above 127 can be in a plain char.
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += char(c);
        } else if (c == ' ') {
            out += "%20";
        } else {
            // Room for the percent sign, two hex digits and the closing zero. A line feed, value
            // 10, becomes %0A; the 02 keeps the leading zero, without which the escape would be
            // broken.
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            out += hex;
        }
    }
    return out;
}

// Prepares a mail with the device's model and system already in the body. Subject and body are
// escaped separately, so an & or a line break in them cannot cut the query short, while the ? and
// & that join the parts stay as they are. Without a device those two entries are left blank.
std::string UIPopup_Option::SupportMailURL() {
    rt::Runtime* runtime = rt::Runtime::Current();
    const rt::IDevice* device = runtime ? runtime->Device() : nullptr;
    const std::string body =
        "Please fill in here.\n\n\n\n________Device Model : " + (device ? device->Model() : std::string()) +
        "\n\nDevice OS : " + (device ? device->OperatingSystem() : std::string()) + "\n\n________";
    return std::string("mailto:") + DORVANI_SUPPORT_MAIL +
           "?subject=" + EscapeURL("Bug report / Other inquiries") + "&body=" + EscapeURL(body);
}

void UIPopup_Option::OnClick_Support() {
    Open(SupportMailURL());
}

void UIPopup_Option::OnClick_PrivateInfomation() {
    Open(DORVANI_PRIVACY_URL);
}

void UIPopup_Option::OnClick_Vote() {
    Open(PlatformConfig::Loaded().reviewUrl);
}

// Without an installed play services adapter, as on desktop builds that have none, the player gets
// a notice in place of a dead button.
void UIPopup_Option::OnClick_Leaderboard() {
    if (IPlayServicesAdapter* play = PlatformAdapters::Get().playServices.get())
        return play->ShowLeaderboardUI();
    lobbyui::Notice("Notice", "Notice", "Option_NoPlayServices",
                    "Play services are not available on this device.");
}

void UIPopup_Option::OnClick_Archievement() {
    if (IPlayServicesAdapter* play = PlatformAdapters::Get().playServices.get()) return play->ShowArchievUI();
    lobbyui::Notice("Notice", "Notice", "Option_NoPlayServices",
                    "Play services are not available on this device.");
}

void UIPopup_Option::OnClick_GoogleService() {
    lobbyui::Close(POPUP_TYPE::OPTION);
    SignOutEverywhere();
    // The stored way in is forgotten, or the login would come straight back as this account: the
    // sign-in starts from its controls.
    if (PlatformManager* platform = PlatformManager::Get()) {
        platform->SetLastLoginPlatformType(PLATFORM_LOGINTYPE::NONE);
        platform->m_platformUserID.clear();
    }
    if (OptionManager* options = OptionManager::Get()) {
        options->SetLastLoginPCID("");
        options->SetLastLoginGuestID("");
    }
    if (MainUserDataInfo* user = MainUserDataInfo::Get()) user->isReLoginReq = true;
    SceneControlManager::Get().ChangeScene(SCENE_TYPE::Scene_Login);
}

void UIPopup_Option::SignOutEverywhere() {
    if (NetworkHandler* network = NetworkHandler::Get()) network->Close_Socket();
    // The kits too: the next account signs in to them as itself, and a social login asks again.
    SocialServiceManager::Get().LogOut();
    FacebookManager::Logout();
}
