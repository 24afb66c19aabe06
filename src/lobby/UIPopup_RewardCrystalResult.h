#pragma once
// What a crystal video paid, with another video while some are left.
#include "lobby/UIPopup_RewardResult.h"

class UIPopup_RewardCrystalResult : public UIPopup_RewardResult {
public:
    static UIPopup_RewardCrystalResult* Create(PopupLayer& layer);

    POPUP_TYPE GetPopupType() override { return POPUP_TYPE::REWARD_CRYSTAL_RESULT; }

protected:
    bool IsCrystal() const override { return true; }
};
