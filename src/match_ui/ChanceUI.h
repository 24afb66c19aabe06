#pragma once
// The chance popup of an online panel: buys the face of the next roll for crystals.
#include "runtime/Label.h"
#include "ui/IUIPopup.h"

class Player;

class ChanceUI : public IUIPopup {
public:
    Player* ownPlayer = nullptr;
    int price = 0;
    rt::Label* questionLabel = nullptr;

    // Builds the popup view on this object (hidden).
    void Build();
    POPUP_TYPE GetPopupType() override { return POPUP_TYPE::INGAME_CHANCE; }
    void SetData(Player* player) { ownPlayer = player; }
    void SetPrice(int newPrice);
    void Show();
    void Close();
    void OnClick(int face);
    void OnClick_1() { OnClick(1); }
    void OnClick_2() { OnClick(2); }
    void OnClick_3() { OnClick(3); }
    void OnClick_4() { OnClick(4); }
    void OnClick_5() { OnClick(5); }
    void OnClick_6() { OnClick(6); }
    void OnClick_Cancel() { Close(); }
    bool CheckResource() const;
};
