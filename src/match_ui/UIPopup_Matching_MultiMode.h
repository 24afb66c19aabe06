#pragma once
// The first online popup: the game mode (classic, or popular with the chance button).
#include "ui/IUIPopup.h"

struct PopupLayer;

class UIPopup_Matching_MultiMode : public IUIPopup {
public:
    rt::GameObject* m_classic_On = nullptr;
    rt::GameObject* m_classic_Off = nullptr;
    rt::GameObject* m_popular_On = nullptr;
    rt::GameObject* m_popular_Off = nullptr;

    static UIPopup_Matching_MultiMode* Create(PopupLayer& layer);
    POPUP_TYPE GetPopupType() override { return POPUP_TYPE::MATCHING_MULTIMODE; }
    void OnOpenPopup(OnCloseCallback closeCallback) override;
    void OnClick_Classic();
    void OnClick_Popular();
    void OnClick_Next();
    // Opens the guide to the modes.
    void OnClick_Guide();
    void OnClick_Prev();

private:
    void Show();
};
