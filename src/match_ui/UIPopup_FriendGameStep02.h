#pragma once
// The friend room: its number to pass on, who has joined, an invite button on each free place,
// and for the host, once somebody joined, the button that starts the match.
#include <vector>

#include "match_ui/RoomPlayerSlot.h"
#include "ui/IUIPopup.h"

struct PopupLayer;

class UIPopup_FriendGameStep02 : public IUIPopup {
public:
    rt::Label* m_roomNumber = nullptr;
    rt::Label* m_entryAmount = nullptr;
    rt::Label* m_prizeMoney = nullptr;
    RoomPlayerSlot m_myPlayer;
    std::vector<RoomPlayerSlot> m_otherPlayerList_4;
    std::vector<rt::GameObject*> m_InviteButtonList;
    rt::GameObject* m_btnPlay = nullptr;
    bool m_playerInfoDirty = false;

    static UIPopup_FriendGameStep02* Create(PopupLayer& layer);
    POPUP_TYPE GetPopupType() override { return POPUP_TYPE::FRIENDGAME_STEP_02; }
    bool EnableCloseWithBackButton() override { return false; }
    void OnOpenPopup(OnCloseCallback closeCallback) override;
    void ClearAllInfo();
    void UpdatePlayerInfo();
    // The room's stake and the winner's prize for the players in it, from its last report.
    void ShowRoomMoney();
    void OnClick_Invite();
    // The room's number goes to the sharing adapter with the user's nickname.
    void OnClick_ShareRoomNumber();
    void OnClick_Back();
    void OnClick_Play();

protected:
    void Update() override;
};
