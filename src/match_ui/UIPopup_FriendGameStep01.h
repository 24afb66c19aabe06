/*
 * Create fills the pointers below, so they are null before it runs. The two tabs share one card,
 * and ShowTab decides which panel is seen.
 */
#pragma once
// A friend game, first step: make a room (colour and stake) or join one by its number.
#include "match_ui/RoomChoiceView.h"
#include "runtime/InputField.h"
#include "ui/IUIPopup.h"

struct PopupLayer;

class UIPopup_FriendGameStep01 : public IUIPopup {
public:
    RoomChoiceView m_choice;
    rt::Label* m_myGold = nullptr;
    rt::GameObject* m_tabCreate_On = nullptr;
    rt::GameObject* m_tabCreate_Off = nullptr;
    rt::GameObject* m_tabJoin_On = nullptr;
    rt::GameObject* m_tabJoin_Off = nullptr;
    rt::GameObject* m_panelCreate = nullptr;
    rt::GameObject* m_panelJoin = nullptr;
    rt::InputField* m_joinRoomCode = nullptr;
    // Set on opening and cleared by the next Update, which then refreshes the stakes once.
    bool m_bRefreshBetMoney = false;

    static UIPopup_FriendGameStep01* Create(PopupLayer& layer);
    POPUP_TYPE GetPopupType() override { return POPUP_TYPE::FRIENDGAME_STEP_01; }
    void OnOpenPopup(OnCloseCallback closeCallback) override;
    void OnClick_CreateTab();
    void OnClick_JoinTab();
    void OnClick_CreateRoom();
    void OnClick_JoinRoom();
    void OnClick_Back();

protected:
    // Does nothing unless m_bRefreshBetMoney is set.
    void Update() override;

private:
    // True shows the panel for making a room, false the one for joining.
    void ShowTab(bool create);
};
