#pragma once
// What a spin won, and another spin for a video while the server offers one now; when none is
// offered, or the next one's wait still runs, the wait counts down from the user model.
#include "ui/IUIPopup.h"

namespace rt {
class Label;
}
struct PopupLayer;

class UIPopup_SpinResult : public IUIPopup {
public:
    static UIPopup_SpinResult* Create(PopupLayer& layer);

    POPUP_TYPE GetPopupType() override { return POPUP_TYPE::SPIN_RESULT; }
    void OnOpenPopup(OnCloseCallback closeCallback) override;
    bool HandleBackButton() override;

    void InitData(int curCoin);
    void SetWaitingTime();
    void OnClick_SpinAgain();
    void OnClick_Confirm();

    rt::Label* m_curCoinLabel = nullptr;
    rt::Label* m_adsCountLabel = nullptr;
    rt::Label* m_nextAdsTime = nullptr;
    rt::GameObject* m_watchAgain = nullptr;

protected:
    void Update() override;

private:
    void ShowOffer();
    bool m_offerWaiting = false;
};
