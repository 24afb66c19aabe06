#pragma once
// The question whether to quit (or, in a match, to leave it for the lobby), with the centre
// banner advert in its middle. The popup is laid out around the banner's place once the adverts
// are set up, and compact without them; online matches show no advert.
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

    // The centre banner goes with the popup however it is closed (back key, a scene load).
    void OnDisable() override;

    // Heights of the card with the banner's place and without.
    static constexpr float TallHeight = 1060;
    static constexpr float CompactHeight = 480;
    bool tall = false;

private:
    void Layout(bool withBanner);

    rt::GameObject* m_card = nullptr;
    rt::GameObject* m_titleBar = nullptr;
    rt::GameObject* m_close = nullptr;
    rt::GameObject* m_ok = nullptr;
    rt::GameObject* m_cancel = nullptr;
    rt::GameObject* m_adSpace = nullptr;
};
