/*
 * Lets the player pick the display language on the login scene. A click on a slot stores the
 * language through the platform manager and moves the mark at once, so the OK button has nothing
 * left to save and just closes. Opening the popup puts the mark on the stored language again.
 */
#include "lobby/UIPopup_SelectLanguage.h"

#include "match_ui/MatchUIBuilder.h"
#include "runtime/GameObject.h"
#include "shell/PlatformManager.h"
#include "shell/Util.h"
#include "ui/PopupLayer.h"
#include "ui/UIPopupHandler.h"

UIPopup_SelectLanguage* UIPopup_SelectLanguage::Create(PopupLayer& layer) {
    ui::PopupFrame frame =
        ui::MakePopupFrame(layer.root, "UIPopup_SelectLanguage", ui::Txt("Language", "Language"), 560, [] {
            if (UIPopupHandler* popups = UIPopupHandler::Get())
                popups->ClosePopup(POPUP_TYPE::SELECT_LANGUAGE);
        });
    auto* popup = frame.root->AddComponent<UIPopup_SelectLanguage>();
    const std::pair<SystemLanguage, std::string> languages[] = {
        {SystemLanguage::English, ui::Txt("Language_English", "English")},
        {SystemLanguage::Korean, ui::Txt("Language_Korean", "Korean")},
    };
    // Slots are stacked 110 apart from -120, so the two languages sit at -120 and -10. A further
    // one would come at 100, close to the OK button at 190.
    float y = -120;
    for (const auto& [language, name] : languages) {
        // A plain copy for the click handler to capture by value, since the loop's binding is gone
        // by the time of the click.
        const SystemLanguage l = language;
        rt::Button* slot = ui::MakeButton(
            frame.card, std::string("Lang_") + std::string(EnumUtil::Name(l)), name, 0, y, 480, 88,
            [popup, l] { popup->OnClick_SelectLanguage(l); }, ui::ButtonStyle::Secondary);
        // Each mark is kept with its language, so SelectLanguage can find the right one without
        // relying on slot order.
        popup->m_marks.emplace_back(
            l, &ui::Box(&slot->GetGameObject(), "Mark", ui::sprite::Panel, -210, 0, 16, 50, ui::color::Gold)
                    ->GetGameObject());
        y += 110;
    }
    ui::MakeButton(frame.card, "BtnContinue", ui::Txt("Common_OK", "OK"), 0, 190, 320, 88, [popup] {
        popup->OnClick_Continue();
    })->SetDefault(true);
    frame.root->SetActive(false);
    layer.popups->AddPopup(popup);
    return popup;
}

void UIPopup_SelectLanguage::OnOpenPopup(OnCloseCallback closeCallback) {
    IUIPopup::OnOpenPopup(std::move(closeCallback));
    const PlatformManager* platform = PlatformManager::Get();
    // With no platform manager or no choice yet, English is marked; this only sets the mark and
    // stores nothing.
    SelectLanguage(platform && platform->m_selectLanguage != SystemLanguage::Unknown
                       ? platform->m_selectLanguage
                       : SystemLanguage::English);
}

void UIPopup_SelectLanguage::SelectLanguage(SystemLanguage language) {
    // Exactly the matching mark stays on; a language without a slot leaves them all off.
    for (auto& [l, mark] : m_marks) Util::SetActiveObject(mark, l == language);
}

void UIPopup_SelectLanguage::OnClick_SelectLanguage(SystemLanguage language) {
    if (PlatformManager* platform = PlatformManager::Get()) platform->SetLanguageType(language);
    SelectLanguage(language);
}

void UIPopup_SelectLanguage::OnClick_Continue() {
    if (UIPopupHandler* popups = UIPopupHandler::Get()) popups->ClosePopup(POPUP_TYPE::SELECT_LANGUAGE);
}
