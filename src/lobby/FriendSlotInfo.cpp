/*
 * One row of the buddies popup: a player's picture and name with up to two buttons, whose meaning
 * depends on the tab the row stands in. Create builds all three buttons, SetFriendInfo stores the
 * ids to send, and SetFriendType picks the visible buttons and the action behind each click.
 * Clicks on buddies and requests only send a message, and FriendManager changes the list when the
 * server answers; invitations to a game are removed locally at once.
 */
#include "lobby/FriendSlotInfo.h"

#include "lobby/FriendManager.h"
#include "lobby/LobbyUI.h"
#include "network/Channel_Sender.h"
#include "runtime/GameObject.h"
#include "shell/Util.h"

FriendSlotInfo* FriendSlotInfo::Create(rt::GameObject* parent, const std::string& name) {
    rt::GameObject* row = ui::Node(parent, name, 0, 0, 560, 104);
    auto* slot = row->AddComponent<FriendSlotInfo>();
    ui::Box(row, "Back", ui::sprite::Panel, 0, 0, 560, 96, ui::color::White);
    slot->m_playerInfo = PlayerSlotInfo::Build(row, -225, 0, 76, 230, ui::color::Navy);
    // Accept and Invite occupy the same place at x 90, which works because SetFriendType never
    // shows both. Until it is called, the row has all three buttons active.
    slot->m_btnAccept = &lobbyui::LButton(row, "BtnAccept", "buddy_Accept", "Accept", 90, 0, 130, 70, [slot] {
                             slot->OnClick_Accept();
                         })->GetGameObject();
    slot->m_btnInvite = &lobbyui::LButton(row, "BtnInvite", "buddy_Invite", "Invite", 90, 0, 130, 70, [slot] {
                             slot->OnClick_Invite();
                         })->GetGameObject();
    slot->m_btnDelete = &lobbyui::LButton(
                             row, "BtnDelete", "buddy_Delete", "Delete", 215, 0, 110, 70,
                             [slot] { slot->OnClick_Delete(); }, ui::ButtonStyle::Danger)
                             ->GetGameObject();
    // Inviting needs the set-up of a game with buddies; without it the button stays dimmed.
    UIPopupHandler* popups = UIPopupHandler::Get();
    // Checked once, when the row is made: a popup created later does not enable the button of an
    // existing row.
    const bool canInvite = popups && (popups->GetPopup(POPUP_TYPE::FRIENDGAME_STEP_01) ||
                                      popups->GetPopup(POPUP_TYPE::FRIENDGAME_INVITE));
    slot->m_btnInvite->GetComponent<rt::Button>()->SetEnabled(canInvite);
    return slot;
}

void FriendSlotInfo::SetFriendInfo(const BUDDY_INFO& info) {
    m_playerInfo.SetInfo(info);
    m_iUid = info.iUid;
}

// The room number comes with game invitations only; the overload for buddies leaves m_iRoomNumber
// as it was, and no action on a buddy or request reads it.
void FriendSlotInfo::SetFriendInfo(const InviteGameInfo& info) {
    m_playerInfo.SetInfo(info);
    m_iUid = info.iUid;
    m_iRoomNumber = info.iRoomNumber;
}

void FriendSlotInfo::SetFriendType(FRIENDSINFO_TYPE type) {
    m_friendType = type;
    auto set = [this](bool del, bool invite, bool accept) {
        Util::SetActiveObject(m_btnDelete, del);
        Util::SetActiveObject(m_btnInvite, invite);
        Util::SetActiveObject(m_btnAccept, accept);
    };
    // A Facebook friend can only be invited, since there is no entry in the buddy list to delete.
    // __MAX__ is the count of tabs and leaves the buttons unchanged.
    switch (type) {
        case FRIENDSINFO_TYPE::CHALLENGES:
        case FRIENDSINFO_TYPE::REQUESTS:
            return set(true, false, true);
        case FRIENDSINFO_TYPE::FACEBOOK:
            return set(false, true, false);
        case FRIENDSINFO_TYPE::BUDDIES:
            return set(true, true, false);
        case FRIENDSINFO_TYPE::__MAX__:
            return;
    }
}

void FriendSlotInfo::OnClick_Accept() {
    Channel_Sender* sender = Channel_Sender::Get();
    FriendManager* friends = FriendManager::Get();
    // Joining goes by room number, not by player. The invitation is dropped without waiting for
    // the server's answer to the join request.
    if (m_friendType == FRIENDSINFO_TYPE::CHALLENGES) {
        if (sender) sender->CS_ROOM_JOIN_REQ(m_iRoomNumber);
        if (friends) friends->RemoveInviteGameInfo(m_iRoomNumber);
        lobbyui::Close(POPUP_TYPE::FRIENDS_INFO);
    } else if (m_friendType == FRIENDSINFO_TYPE::REQUESTS) {
        // 1 accepts and 0, sent by OnClick_Delete, refuses. The row's entry changes when
        // SC_BUDDIES_ACCEPT_RES arrives.
        if (sender) sender->BUDDIES_ACCEPT_REQ(m_iUid, 1);
    }
}

// Delete means three things: a challenge is dropped locally and the inviter gets no message from
// here, a request is refused, and a buddy is removed once the server confirms it.
void FriendSlotInfo::OnClick_Delete() {
    Channel_Sender* sender = Channel_Sender::Get();
    if (m_friendType == FRIENDSINFO_TYPE::CHALLENGES) {
        if (FriendManager* friends = FriendManager::Get()) friends->RemoveInviteGameInfo(m_iRoomNumber);
    } else if (m_friendType == FRIENDSINFO_TYPE::REQUESTS) {
        if (sender) sender->BUDDIES_ACCEPT_REQ(m_iUid, 0);
    } else if (m_friendType == FRIENDSINFO_TYPE::BUDDIES) {
        if (sender) sender->BUDDIES_DELETE_REQ(m_iUid);
    }
}

void FriendSlotInfo::OnClick_Invite() {
    if (m_friendType != FRIENDSINFO_TYPE::BUDDIES && m_friendType != FRIENDSINFO_TYPE::FACEBOOK) return;
    // From the user's own friend room the buddies popup invites into it; elsewhere it starts one.
    const bool inRoom =
        lobbyui::IsOpen(POPUP_TYPE::FRIENDGAME_STEP_02) || lobbyui::IsOpen(POPUP_TYPE::FRIENDGAME_INVITE);
    // Outside a room no invitation is sent: the click opens the first set-up step, and the player
    // has to be invited again once the room exists.
    if (!inRoom && lobbyui::IsOpen(POPUP_TYPE::FRIENDS_INFO)) {
        lobbyui::Open(POPUP_TYPE::FRIENDGAME_STEP_01);
    } else if (inRoom) {
        if (Channel_Sender* sender = Channel_Sender::Get()) {
            // A buddy is addressed by account id, while a Facebook friend goes by social id with
            // the account id left at 0.
            if (m_friendType == FRIENDSINFO_TYPE::BUDDIES)
                sender->CS_BUDDY_INVITE_REQ(m_iUid, 0, "");
            else
                sender->CS_BUDDY_INVITE_REQ(0, 3, m_playerInfo.m_socialId);
        }
    }
    // Both popups are closed whichever branch ran, even if no sender was there to send the
    // invitation.
    lobbyui::Close(POPUP_TYPE::FRIENDS_INFO);
    lobbyui::Close(POPUP_TYPE::FRIENDGAME_INVITE);
}
