/*
 * Builds the login scene's hidden privacy note, registers it with the popup layer, and closes it
 * by popup type through the popup handler.
 */
#include "lobby/UIPopup_PrivacyPolicy.h"

#include "match_ui/MatchUIBuilder.h"
#include "ui/PopupLayer.h"
#include "ui/UIPopupHandler.h"

UIPopup_PrivacyPolicy* UIPopup_PrivacyPolicy::Create(PopupLayer& layer) {
    ui::PopupFrame frame = ui::MakePopupFrame(layer.root, "UIPopup_PrivacyPolicy",
                                              ui::Txt("Popup_PrivacyPolicy", "Privacy Policy"), 720, nullptr);
    auto* popup = frame.root->AddComponent<UIPopup_PrivacyPolicy>();
    ui::Text(frame.card, "Body",
             ui::Txt("Privacy_Body",
                     "Dorvani keeps your ID, nickname, country, picture, coins, crystals and match counts on "
                     "the game server you connect to, so that you can sign in again and play with others. "
                     "Your settings stay on this device. Nothing is sold or shared with anyone else."),
             0, -40, 560, 440, ui::text::Body, ui::color::Navy, rt::TextAlign::Left);
    // The lambda keeps the raw popup pointer, so the button must not outlive the component; both
    // hang under the same frame.
    ui::MakeButton(frame.card, "BtnClose", ui::Txt("Common_OK", "OK"), 0, 270, 320, 88, [popup] {
        popup->OnClick_Close();
    })->SetDefault(true);
    // Hidden before it is registered, so building the popup shows nothing until it is opened.
    frame.root->SetActive(false);
    layer.popups->AddPopup(popup);
    return popup;
}

void UIPopup_PrivacyPolicy::OnClick_Close() {
    // Without a handler the click does nothing.
    if (UIPopupHandler* popups = UIPopupHandler::Get()) popups->ClosePopup(POPUP_TYPE::PRIVACY_POLICY);
}
