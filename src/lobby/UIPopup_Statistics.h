#pragma once
// The player's statistics: the profile, coins, level with its experience bar, and the games won
// and lost against the computer and online. Edit opens the profile popup on top.
#include "lobby/PlayerSlotInfo.h"
#include "ui/IUIPopup.h"

namespace rt {
class Label;
class ProgressBar;
}  // namespace rt
struct PopupLayer;

class UIPopup_Statistics : public IUIPopup {
public:
    static UIPopup_Statistics* Create(PopupLayer& layer);

    POPUP_TYPE GetPopupType() override { return POPUP_TYPE::STATISTICS; }
    void OnOpenPopup(OnCloseCallback closeCallback) override;

    void RefreshPlayerInfo();
    void OnClick_EditProfile();
    void OnClick_Back();

    PlayerSlotInfo m_myPlayer;
    rt::Label* m_goldCount = nullptr;
    rt::Label* m_level = nullptr;
    rt::Label* m_exp = nullptr;
    rt::Label* m_vsComputerWin = nullptr;
    rt::Label* m_vsComputerLose = nullptr;
    rt::Label* m_vsMultiWin = nullptr;
    rt::Label* m_vsMultiLose = nullptr;
    rt::ProgressBar* m_expBar = nullptr;

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    int m_observer = 0;
    bool m_dirty = false;
};
