#include "match_ui/RoomChoiceView.h"

#include <string>

#include "match_ui/MatchUIBuilder.h"
#include "match_ui/RoomManager.h"
#include "shell/MainUserDataInfo.h"
#include "shell/StringUtil.h"
#include "shell/Table_BetMoney.h"
#include "shell/Util.h"
#include "ui/UIHandler_MsgBox.h"

namespace {

// The server pays a room of three the four-seat prizes scaled by 3/4, rounded down.
int ThreeSeatPrize(int fourSeatPrize) {
    return fourSeatPrize * 3 / 4;
}

}  // namespace

void RoomChoiceView::Build(rt::GameObject* card, float colorY, float betY) {
    static const char* names[] = {"Btn_Color_Blue", "Btn_Color_Red", "Btn_Color_Green", "Btn_Color_Yellow"};
    for (int k = 0; k < 4; ++k) {
        rt::Button* toggle =
            ui::MakeToggle(card, names[k], "", -210 + float(k) * 140, colorY, 110, 100, [this, k] {
                RoomManager::Get().m_playerColor = static_cast<PLAYER_COLOR>(k);
                ShowColor();
            });
        for (rt::GameObject* state : {ui::ToggleOn(toggle), ui::ToggleOff(toggle)})
            ui::Box(state, "Token", StringUtil::Format("Marker_0{0}", k + 1), 0, 0, 64, 64);
        colorOn[std::size_t(k)] = ui::ToggleOn(toggle);
        colorOff[std::size_t(k)] = ui::ToggleOff(toggle);
    }
    m_betMoney = ui::Text(card, "BetMoney", "", 0, betY - 22, 300, 44, ui::text::Title, ui::color::Navy);
    // A friend room's longer prize line goes under the stake buttons.
    m_rewardMoney = ui::Text(card, "RewardMoney", "", 0, m_friendRoom ? betY + 64 : betY + 26,
                             m_friendRoom ? 600.f : 400.f, 36, ui::text::Small, ui::color::Navy);
    m_btnMinus = &ui::MakeButton(card, "BtnMinus", "-", -230, betY, 80, 80, [this] {
                      RoomManager::Get().PrevBetMoney();
                      RefreshBetMoney();
                  })->GetGameObject();
    m_btnPlus = &ui::MakeButton(card, "BtnPlus", "+", 230, betY, 80, 80, [this] {
                     RoomManager::Get().NextBetMoney();
                     RefreshBetMoney();
                 })->GetGameObject();
}

// Shows the on state of the stored colour and the off state of the other three, which makes the
// four toggles act as one choice.
void RoomChoiceView::ShowColor() {
    const int color = static_cast<int>(RoomManager::Get().m_playerColor);
    for (int k = 0; k < 4; ++k) {
        Util::SetActiveObject(colorOn[std::size_t(k)], k == color);
        Util::SetActiveObject(colorOff[std::size_t(k)], k != color);
    }
}

void RoomChoiceView::RefreshBetMoney() {
    RoomManager& room = RoomManager::Get();
    const auto bet = room.GetBetMoneyInfo();
    if (m_betMoney) m_betMoney->SetText(ui::Money(bet.BetMoney));
    const int reward = room.m_maxPlayer == 2 ? bet.Reward_2_1 : bet.Reward_4_1;
    if (m_rewardMoney && m_friendRoom && room.m_maxPlayer != 2)
        m_rewardMoney->SetText(StringUtil::Format(
            ui::Txt("Multi_FriendPrize", "1st place: {0} (2 players), {1} (3), {2} (4)"),
            ui::Money(bet.Reward_2_1), ui::Money(ThreeSeatPrize(bet.Reward_4_1)), ui::Money(bet.Reward_4_1)));
    else if (m_rewardMoney)
        m_rewardMoney->SetText(
            StringUtil::Format(ui::Txt("Multi_FirstPrize", "1st place wins {0}"), ui::Money(reward)));
    // Each button shows while it would move to another row, so both follow the table's length.
    const Table_BetMoney* table = Table_BetMoney::Get();
    const auto* prev = table ? table->GetPrevBetMoney(bet.Index) : nullptr;
    const auto* next = table ? table->GetNextBetMoney(bet.Index) : nullptr;
    Util::SetActiveObject(m_btnMinus, prev && prev->Index != bet.Index);
    Util::SetActiveObject(m_btnPlus, next && next->Index != bet.Index);
}

// Coins equal to the stake are enough. The count comes from the user model if there is one,
// otherwise from the seat record in RoomManager.
bool RoomChoiceView::CheckMoney() {
    const MainUserDataInfo* user = MainUserDataInfo::Get();
    const int coins = user ? user->m_basicInfo.iGameMoney : RoomManager::Get().m_myInfo.iGameMoney;
    if (coins >= RoomManager::Get().GetBetMoneyInfo().BetMoney) return true;
    if (UIHandler_MsgBox* box = UIHandler_MsgBox::Get())
        box->SetMessageBox(ui::Txt("Error", "Error"),
                           ui::Txt("LowMoney_Betting", "Not enough coins for this stake."));
    return false;
}
