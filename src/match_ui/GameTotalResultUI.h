#pragma once
// The ranking of every seat at the end of a match on this device or online.
#include <vector>

#include "runtime/Grid.h"
#include "runtime/Label.h"
#include "runtime/ScrollView.h"
#include "runtime/Sprite.h"
#include "ui/IUIPopup.h"

class Player;

class GameTotalResultUI : public IUIPopup {
public:
    struct GameResultSlot {
        rt::GameObject* obj = nullptr;
        rt::Sprite* profileTex = nullptr;
        rt::Sprite* rankBGTex = nullptr;
        rt::Label* nameLabel = nullptr;
        rt::Label* rankLabel = nullptr;
        rt::Label* coinLabel = nullptr;
        rt::GameObject* coinObj = nullptr;
        void SetData(const Player& player);
    };

    std::vector<GameResultSlot> slotList;
    rt::ScrollView* scrollview = nullptr;
    rt::Grid* grid = nullptr;

    void Build();
    POPUP_TYPE GetPopupType() override { return POPUP_TYPE::INGAME_TOTAL_RESULT; }
    // The match is over: only OK leaves it, the back key does not dismiss the result.
    bool EnableCloseWithBackButton() override { return false; }
    void SetData();
    void Show();
    void Hide();
    void OnClick_OK();
    void OnClick_Replay() {}
    void ActiveScrollview();
    // The seats in the order shown: ranked ones by rank, then the unranked ones; no empty seats.
    static std::vector<Player*> RankingOrder();
};
