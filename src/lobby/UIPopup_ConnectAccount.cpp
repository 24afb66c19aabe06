/*
 * Builds the sign-in popup and turns each of its choices into two steps: store the login type in
 * PlatformManager, then run the callback the owner has set. The popup knows nothing of how a
 * sign-in works and its handlers do not close it. Create leaves it hidden and registered with the
 * layer's UIPopupHandler, which opens it by type.
 */
#include "lobby/UIPopup_ConnectAccount.h"

#include "match_ui/MatchUIBuilder.h"
#include "shell/PlatformManager.h"
#include "ui/PopupLayer.h"
#include "ui/UIPopupHandler.h"

namespace {

// Without a PlatformManager the type is not stored, but the sign-in callback still runs.
void Store(PLATFORM_LOGINTYPE type) {
    if (PlatformManager* platform = PlatformManager::Get()) platform->SetLastLoginPlatformType(type);
}

}  // namespace

UIPopup_ConnectAccount* UIPopup_ConnectAccount::Create(PopupLayer& layer) {
    ui::PopupFrame frame = ui::MakePopupFrame(layer.root, "UIPopup_ConnectAccount",
                                              ui::Txt("Popup_ConnectAccount", "Sign In"), 640, [] {
                                                  // Closes by type instead of through a pointer,
                                                  // because the popup component is only added after
                                                  // the frame has been made.
                                                  if (UIPopupHandler* popups = UIPopupHandler::Get())
                                                      popups->ClosePopup(POPUP_TYPE::CONNECT_ACCOUNT);
                                              });
    auto* popup = frame.root->AddComponent<UIPopup_ConnectAccount>();
    ui::MakeButton(frame.card, "BtnGoogle", ui::Txt("Login_Google", "Sign in with Google Play Games"), 0,
                   -150, 560, 88, [popup] { popup->OnClick_Google(); });
    ui::MakeButton(
        frame.card, "BtnFacebook", ui::Txt("Login_Facebook", "Sign in with Facebook"), 0, -40, 560, 88,
        [popup] { popup->OnClick_FaceBook(); }, ui::ButtonStyle::Secondary);
    ui::MakeButton(
        frame.card, "BtnGuest", ui::Txt("Login_Guest", "Play as Guest"), 0, 70, 560, 88,
        [popup] { popup->OnClick_Guest(); }, ui::ButtonStyle::Secondary);
    ui::MakeButton(
        frame.card, "BtnPrivacy", ui::Txt("Option_Privacy", "Privacy Policy"), 0, 200, 400, 64,
        [popup] { popup->OnClick_PrivacyPolicy(); }, ui::ButtonStyle::Plain);
    frame.root->SetActive(false);
    layer.popups->AddPopup(popup);
    return popup;
}

// The type is stored before the callback starts, so a sign-in that reads the last login type finds
// the new choice. The callback is checked first because calling an empty std::function throws; the
// other two sign-in buttons keep the same order and check.
void UIPopup_ConnectAccount::OnClick_Guest() {
    Store(PLATFORM_LOGINTYPE::GUEST);
    if (m_loginSocialGuestProc) m_loginSocialGuestProc();
}
void UIPopup_ConnectAccount::OnClick_Google() {
    Store(PLATFORM_LOGINTYPE::GOOGLE);
    if (m_loginSocialProc) m_loginSocialProc();
}
void UIPopup_ConnectAccount::OnClick_FaceBook() {
    Store(PLATFORM_LOGINTYPE::FACEBOOK);
    if (m_loginSocialFaceBookProc) m_loginSocialFaceBookProc();
}
// Asks for the privacy popup without closing this one, and leaves the stored login type alone.
void UIPopup_ConnectAccount::OnClick_PrivacyPolicy() {
    if (UIPopupHandler* popups = UIPopupHandler::Get()) popups->OpenPopup(POPUP_TYPE::PRIVACY_POLICY);
}
