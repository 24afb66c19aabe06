#pragma once
// The question whether to quit (or, in a match, to leave it for the lobby), shown with the
// centre banner advert once an advertising adapter exists.
#include "runtime/Label.h"
#include "ui/IUIPopup.h"

struct PopupLayer;

class UIPopup_ExitGameAD : public IUIPopup {
public:
    rt::Label* titleLabel = nullptr;
    rt::Label* messageLabel = nullptr;

    // Builds the popup in a scene's popup layer and registers it.
    static UIPopup_ExitGameAD* Create(PopupLayer& layer);

    POPUP_TYPE GetPopupType() override { return POPUP_TYPE::EXITGAME_AD; }
    void OnOpenPopup(OnCloseCallback closeCallback) override;
    void OnClick_Ok();
    void OnClick_Cancel();
};
