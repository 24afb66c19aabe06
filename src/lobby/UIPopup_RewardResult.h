#pragma once
// What a coin video paid, with another video while some are left. The crystal result is the same
// popup for the other currency.
#include "ui/IUIPopup.h"

namespace rt {
class Label;
}
struct PopupLayer;

class UIPopup_RewardResult : public IUIPopup {
public:
    static UIPopup_RewardResult* Create(PopupLayer& layer);

    POPUP_TYPE GetPopupType() override { return POPUP_TYPE::REWARD_RESULT; }
    void OnOpenPopup(OnCloseCallback closeCallback) override;

    void InitData(int curCoin);
    void OnClick_WatchAgain();
    void OnClick_Confirm();

    rt::Label* m_curCoinLabel = nullptr;
    rt::Label* m_adsCountLabel = nullptr;
    rt::GameObject* m_watchAgain = nullptr;

protected:
    // The differences of the crystal result.
    virtual bool IsCrystal() const { return false; }
    static void Build(PopupLayer& layer, UIPopup_RewardResult* popup, rt::GameObject* card);
};
