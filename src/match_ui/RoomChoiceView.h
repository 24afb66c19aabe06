#pragma once
// The colour buttons and the stake row (stake, first prize, minus and plus) of the online seat
// popup and of the friend room's create tab, over the room state's choices.
#include <array>

#include "runtime/Component.h"
#include "runtime/Label.h"

class RoomChoiceView {
public:
    std::array<rt::GameObject*, 4> colorOn{};
    std::array<rt::GameObject*, 4> colorOff{};
    rt::Label* m_betMoney = nullptr;
    rt::Label* m_rewardMoney = nullptr;
    rt::GameObject* m_btnMinus = nullptr;
    rt::GameObject* m_btnPlus = nullptr;
    // A friend room starts with whoever has joined: its prize is shown for two and for more.
    bool m_friendRoom = false;

    void Build(rt::GameObject* card, float colorY, float betY);
    void ShowColor();
    // The stake and the first place's prize for the kept seat count (a friend room: for two
    // players and for more); minus hidden at the table's first row, plus at its last.
    void RefreshBetMoney();
    // Whether the user's coins cover the chosen stake; if not, the box that says so.
    static bool CheckMoney();
};
