#pragma once
// The level-up panel of the match screen, shown with the result when the server reports a new
// level.
#include "runtime/Label.h"
#include "ui/IUIPopup.h"

class UIPopup_LevelUp : public IUIPopup {
public:
    rt::Label* levelLabel = nullptr;
    rt::Label* expLabel = nullptr;

    void Build();
    POPUP_TYPE GetPopupType() override { return POPUP_TYPE::INGAME_LEVELUP; }
    void SetData(int level, int exp);
    void Show();
    void Close();
};
