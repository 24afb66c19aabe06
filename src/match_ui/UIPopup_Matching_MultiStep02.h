#pragma once
// The second online popup: seats, colour and stake, then "Play" asks the server for a room.
// The friend room's create tab shares its colour and stake parts (RoomChoiceView).
#include "match_ui/RoomChoiceView.h"
#include "ui/IUIPopup.h"

struct PopupLayer;

class UIPopup_Matching_MultiStep02 : public IUIPopup {
public:
    RoomChoiceView m_choice;
    rt::Label* m_myGold = nullptr;
    rt::Label* m_myCash = nullptr;
    rt::GameObject* m_player_2_On = nullptr;
    rt::GameObject* m_player_2_Off = nullptr;
    rt::GameObject* m_player_4_On = nullptr;
    rt::GameObject* m_player_4_Off = nullptr;
    bool m_bRefreshBetMoney = false;

    static UIPopup_Matching_MultiStep02* Create(PopupLayer& layer);
    POPUP_TYPE GetPopupType() override { return POPUP_TYPE::MATCHING_MULTISTEP02; }
    void OnOpenPopup(OnCloseCallback closeCallback) override;
    void OnClick_Player(int seats);
    void OnClick_Play();
    void OnClick_Prev();

protected:
    void Update() override;

private:
    void ShowSeats();
};
