#pragma once
// The user's own result of a match against the computer: picture, rank badge, name, coins won.
#include "match_ui/SeatResult.h"
#include "runtime/Component.h"
#include "runtime/Label.h"
#include "runtime/Sprite.h"

class Player;

class GameResultUI : public rt::Component {
public:
    rt::Sprite* profileTex = nullptr;
    rt::Sprite* rankBGTex = nullptr;
    rt::Label* rankLabel = nullptr;
    rt::Label* nickLabel = nullptr;
    rt::Label* goldLabel = nullptr;
    rt::Label* headline = nullptr;
    SeatResult finishData;

    void Build();
    void SetData();
    void Show();
    void Hide();
    void OnClick_OK();
    void OnClick_Replay() {}
};
