#pragma once
// The profile of another player of an online match, with a button to ask them to be a buddy.
#include "runtime/Label.h"
#include "runtime/Sprite.h"
#include "ui/IUIPopup.h"

class Player;

class IngameProfileUI : public IUIPopup {
public:
    rt::Label* nameLabel = nullptr;
    rt::Label* coinLabel = nullptr;
    rt::Label* vsComWinLabel = nullptr;
    rt::Label* vsComLoseLabel = nullptr;
    rt::Label* vsMultiWinLabel = nullptr;
    rt::Label* vsMulitLoseLabel = nullptr;
    rt::Sprite* countryTex = nullptr;
    rt::Sprite* profileTex = nullptr;
    Player* player = nullptr;

    void Build();
    POPUP_TYPE GetPopupType() override { return POPUP_TYPE::INGAME_PROFILE; }
    void SetData(Player* target);
    void Show();
    void OnClick_Close();
    void OnClick_Add();
};
