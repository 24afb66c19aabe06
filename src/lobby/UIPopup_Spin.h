#pragma once
// The spin wheel's popup: the wheel, the free spins left and the spin button. The wheel turns
// only on the server's answer; pressing again while it turns does nothing.
#include "ui/IUIPopup.h"

namespace rt {
class Label;
}
struct PopupLayer;
class UISpin_Board;

class UIPopup_Spin : public IUIPopup {
public:
    static UIPopup_Spin* Create(PopupLayer& layer);

    POPUP_TYPE GetPopupType() override { return POPUP_TYPE::SPIN; }
    // Not while the wheel turns: its result would open over a closed wheel.
    bool EnableCloseWithBackButton() override;
    void OnOpenPopup(OnCloseCallback closeCallback) override;

    void Refresh();
    void OnSpin(int rewardIndex, int rewardValue);
    void OnClick_Spin();
    void OnClick_Close();

    UISpin_Board* boardCom = nullptr;
    rt::Label* freeCountLabel = nullptr;

protected:
    void Start() override;
};
