#pragma once
// What a coin video paid, with another video while one would pay now (the time left while its
// wait runs). The crystal result is the same popup for the other currency.
#include "shell/PlatformAdapters.h"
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
    rt::Label* m_nextAdsTime = nullptr;
    rt::GameObject* m_watchAgain = nullptr;

protected:
    void Update() override;
    // The differences of the crystal result.
    virtual bool IsCrystal() const { return false; }
    REWARDVIDEOTYPE Kind() const;
    void ShowOffer();
    void SetWaitingTime();
    bool m_offerWaiting = false;
    static void Build(PopupLayer& layer, UIPopup_RewardResult* popup, rt::GameObject* card);
};
