#pragma once
// How the online modes work; closed by its only button.
#include "ui/IUIPopup.h"

struct PopupLayer;

class UIPopup_MultiModeGuide : public IUIPopup {
public:
    static UIPopup_MultiModeGuide* Create(PopupLayer& layer);

    POPUP_TYPE GetPopupType() override { return POPUP_TYPE::MULTI_MODE_GUIDE; }
    void OnClick_Okay();
};
