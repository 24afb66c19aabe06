#pragma once
// The privacy note of the login scene; its one button closes it.
#include "ui/IUIPopup.h"

struct PopupLayer;

class UIPopup_PrivacyPolicy : public IUIPopup {
public:
    static UIPopup_PrivacyPolicy* Create(PopupLayer& layer);
    POPUP_TYPE GetPopupType() override { return POPUP_TYPE::PRIVACY_POLICY; }
    void OnClick_Close();
};
