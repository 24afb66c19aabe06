#pragma once
// The store: a coin tab and a crystal tab, each with its free video. Coins and crystals are
// earned here by videos only; the game sells nothing.
#include "ui/IUIPopup.h"

struct PopupLayer;
class UIStore_Tab;
namespace rt {
class Button;
}

class UIPopup_Store : public IUIPopup {
public:
    static UIPopup_Store* Create(PopupLayer& layer);

    POPUP_TYPE GetPopupType() override { return POPUP_TYPE::STORE; }

    void OnClick_Coins();
    void OnClick_Crystal();
    void OnClick_GetFreeCoin();
    void OnClick_GetFreeCrystal();
    void OnClick_Close();
    // The counts changed (a video answer): the shown tab redraws on its next frame.
    void SetDirty();

    UIStore_Tab* m_storeCoins = nullptr;
    UIStore_Tab* m_storeCrystal = nullptr;
    rt::Button* m_tabCoins = nullptr;
    rt::Button* m_tabCrystal = nullptr;

private:
    void ShowTab(bool crystal);
};
