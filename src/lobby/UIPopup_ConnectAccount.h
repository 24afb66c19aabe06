#pragma once
// The account popup of phone builds: guest, play services or the social network; each stores its
// login type and runs the sign-in its owner (the login scene) gave it.
#include <functional>

#include "ui/IUIPopup.h"

struct PopupLayer;

class UIPopup_ConnectAccount : public IUIPopup {
public:
    static UIPopup_ConnectAccount* Create(PopupLayer& layer);
    POPUP_TYPE GetPopupType() override { return POPUP_TYPE::CONNECT_ACCOUNT; }
    void OnClick_Guest();
    void OnClick_Google();
    void OnClick_FaceBook();
    void OnClick_PrivacyPolicy();

    std::function<void()> m_loginSocialGuestProc;
    std::function<void()> m_loginSocialProc;
    std::function<void()> m_loginSocialFaceBookProc;
};
