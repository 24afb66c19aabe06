#include "match_ui/UIPopup_FriendGameStep02.h"

#include "match_ui/RoomManager.h"
#include "network/Channel_Sender.h"
#include "platform/ShareUsingManger.h"
#include "shell/StringUtil.h"
#include "shell/Util.h"
#include "ui/PopupLayer.h"
#include "ui/UIPopupHandler.h"

UIPopup_FriendGameStep02* UIPopup_FriendGameStep02::Create(PopupLayer& layer) {
    ui::PopupFrame frame = ui::MakePopupFrame(layer.root, "UIPopup_FriendGameStep02",
                                              ui::Key("Friend_Room", "Friend room"), 860, nullptr);
    auto* popup = frame.root->AddComponent<UIPopup_FriendGameStep02>();
    rt::GameObject* card = frame.card;
    // Below the title bar: the room's number with Share beside it, then the entry.
    popup->m_roomNumber =
        ui::Text(card, "RoomNumber", "", -70, -295, 420, 50, ui::text::Title, ui::color::Navy);
    ui::MakeButton(
        card, "BtnShare", ui::Key("Buddy_Share", "Share"), 210, -295, 150, 56,
        [popup] { popup->OnClick_ShareRoomNumber(); }, ui::ButtonStyle::Secondary);
    popup->m_entryAmount =
        ui::Text(card, "EntryAmount", "", 0, -235, 560, 40, ui::text::Body, ui::color::Navy);
    // What the winner takes with the players now in the room (a room of two pays less).
    popup->m_prizeMoney = ui::Text(card, "PrizeMoney", "", 0, 85, 560, 40, ui::text::Body, ui::color::Navy);
    popup->m_myPlayer = RoomPlayerSlot::Build(card, "MyPlayer", -140, -145);
    const float xs[] = {140, -140, 140}, ys[] = {-145, -25, -25};
    for (int k = 0; k < 3; ++k) {
        popup->m_otherPlayerList_4.push_back(
            RoomPlayerSlot::Build(card, "Other_" + std::to_string(k + 1), xs[k], ys[k]));
        popup->m_InviteButtonList.push_back(
            &ui::MakeButton(
                 popup->m_otherPlayerList_4.back().obj, "BtnInvite", ui::Key("Friend_Invite", "Invite"), 0,
                 22, 150, 40, [popup] { popup->OnClick_Invite(); }, ui::ButtonStyle::Secondary)
                 ->GetGameObject());
        // "Waiting..." above the button, not under it.
        popup->m_otherPlayerList_4.back().withButton = true;
        popup->m_otherPlayerList_4.back().Layout();
    }
    ui::MakeButton(
        card, "BtnBack", ui::Key("Common_Back", "Back"), -150, 300, 260, 88,
        [popup] { popup->OnClick_Back(); }, ui::ButtonStyle::Secondary);
    popup->m_btnPlay =
        &ui::MakeButton(card, "BtnPlay", ui::Key("Common_Play", "Play"), 150, 300, 260, 88, [popup] {
             popup->OnClick_Play();
         })->GetGameObject();
    frame.root->SetActive(false);
    layer.popups->AddPopup(popup);
    return popup;
}

void UIPopup_FriendGameStep02::OnOpenPopup(OnCloseCallback closeCallback) {
    IUIPopup::OnOpenPopup(std::move(closeCallback));
    RoomManager& room = RoomManager::Get();
    ClearAllInfo();
    ShowRoomMoney();
    m_myPlayer.Set(room.m_myInfo);
    m_playerInfoDirty = true;
}

// Sets up the look of a room without other players: seats empty, invite buttons showing, Play
// hidden.
void UIPopup_FriendGameStep02::ClearAllInfo() {
    for (RoomPlayerSlot& s : m_otherPlayerList_4) s.Clear();
    for (rt::GameObject* b : m_InviteButtonList) Util::SetActiveObject(b, true);
    Util::SetActiveObject(m_btnPlay, false);
}

void UIPopup_FriendGameStep02::Update() {
    RoomManager& room = RoomManager::Get();
    if (room.m_playersDirty || m_playerInfoDirty) {
        // Both flags are cleared before the redraw, so a change reported during it is picked up by
        // the next Update.
        room.m_playersDirty = m_playerInfoDirty = false;
        UpdatePlayerInfo();
    }
    // Play shows for the host once the list has more than one player. This is checked on every
    // Update, outside the dirty test, so a new host gets the button even without a redraw.
    Util::SetActiveObject(m_btnPlay, room.m_hostId == room.m_myInfo.iUid && room.m_lstPlayers.size() > 1);
}

void UIPopup_FriendGameStep02::UpdatePlayerInfo() {
    RoomManager& room = RoomManager::Get();
    m_roomNumber->SetText(StringUtil::Format(ui::Txt("Friend_RoomNo", "Room {0}"), room.m_roomNumber));
    ShowRoomMoney();
    RoomPlayerSlot::Redraw(m_otherPlayerList_4, room.m_lstPlayers, room.m_myInfo.iUid);
    for (std::size_t k = 0; k < m_otherPlayerList_4.size() && k < m_InviteButtonList.size(); ++k)
        Util::SetActiveObject(m_InviteButtonList[k], m_otherPlayerList_4[k].uid == 0);
}

void UIPopup_FriendGameStep02::ShowRoomMoney() {
    // Until the room's report arrives its stake is unknown here (a joined room is someone else's).
    RoomManager& room = RoomManager::Get();
    if (!room.m_roomBetMoneyInfo) {
        m_entryAmount->SetText("");
        m_prizeMoney->SetText("");
        return;
    }
    m_entryAmount->SetText(
        StringUtil::Format(ui::Txt("Multi_0042", "Entry {0}"), ui::Money(room.m_roomBetMoneyInfo->BetMoney)));
    // The report's prizes are those of the players in the room now.
    m_prizeMoney->SetText(room.m_firstReward > 0
                              ? StringUtil::Format(ui::Txt("Multi_FirstPrize", "1st place wins {0}"),
                                                   ui::Money(room.m_firstReward))
                              : "");
}

void UIPopup_FriendGameStep02::OnClick_Invite() {
    // The room's own invite popup: buddies and social-network friends, each with Invite.
    if (UIPopupHandler* popups = UIPopupHandler::Get()) popups->OpenPopup(POPUP_TYPE::FRIENDGAME_INVITE);
}

void UIPopup_FriendGameStep02::OnClick_ShareRoomNumber() {
    const RoomManager& room = RoomManager::Get();
    ShareUsingManger::Get().ShareRoomCode(room.m_myInfo.szNickname, room.m_roomNumber);
}

void UIPopup_FriendGameStep02::OnClick_Back() {
    RoomManager::Get().m_exitRequested = true;
    if (Channel_Sender* sender = Channel_Sender::Get()) sender->ROOM_MATCH_EXIT();
}

void UIPopup_FriendGameStep02::OnClick_Play() {
    // Sends the request to start; the match does not begin in this method.
    if (Channel_Sender* sender = Channel_Sender::Get()) sender->CS_ROOM_GAME_START_REQ();
}
