#pragma once
// The user's own result of a match against the computer: picture, rank badge, name, coins won.
#include "match_ui/SeatResult.h"
#include "runtime/Label.h"
#include "runtime/Sprite.h"
#include "ui/IUIPopup.h"

class Player;

class GameResultUI : public IUIPopup {
public:
    static constexpr float CardHeight = 760;
    rt::Sprite* profileTex = nullptr;
    rt::Sprite* rankBGTex = nullptr;
    rt::Label* rankLabel = nullptr;
    rt::Label* nickLabel = nullptr;
    rt::Label* goldLabel = nullptr;
    rt::Label* headline = nullptr;
    SeatResult finishData;

    void Build();
    POPUP_TYPE GetPopupType() override { return POPUP_TYPE::INGAME_RESULT; }
    // The match is over: only OK leaves it, the back key does not dismiss the result.
    bool EnableCloseWithBackButton() override { return false; }
    void SetData();
    void Show();
    void Hide();
    void OnClick_OK();
    void OnClick_Replay() {}
};
