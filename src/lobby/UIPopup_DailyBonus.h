#pragma once
// The daily bonus: the day of the run, today's coins and tomorrow's. Collect takes the bonus as
// offered; the video button doubles it (the server says how many doublings remain, and the
// popup comes back after each while some do). The back key collects, like the close button.
#include <cstdint>

#include "ui/IUIPopup.h"

namespace rt {
class Label;
}
struct PopupLayer;

class UIPopup_DailyBonus : public IUIPopup {
public:
    static UIPopup_DailyBonus* Create(PopupLayer& layer);

    POPUP_TYPE GetPopupType() override { return POPUP_TYPE::DAILYBONUS; }
    void OnOpenPopup(OnCloseCallback closeCallback) override;
    bool HandleBackButton() override;

    void InitData(int curDay, int curCoin, int nextCoin);
    void SetCurCoin(int curCoin, int nextCoin, int viewCount);
    void SetRemainCount(std::uint8_t remainCount);
    void OnClick_DoubleUp();
    void OnClick_Close();

    rt::Label* m_dayCountLabel = nullptr;
    rt::Label* m_curCoinLabel = nullptr;
    rt::Label* m_nextCoinLabel = nullptr;
    rt::Label* m_remainCountLabel = nullptr;
    rt::GameObject* m_remainCountOb = nullptr;
};
