#include "lobby/InviteRequestCom.h"

#include <algorithm>

#include "lobby/FriendManager.h"
#include "lobby/LobbyUI.h"
#include "match_ui/MatchUIBuilder.h"
#include "network/Channel_Sender.h"
#include "runtime/GameObject.h"
#include "runtime/Runtime.h"
#include "shell/StringConst.h"
#include "shell/StringUtil.h"
#include "shell/Table_BetMoney.h"
#include "shell/Util.h"

InviteRequestCom* InviteRequestCom::Create(rt::GameObject* parent, float y) {
    rt::GameObject* root = ui::Node(parent, "InviteRequest", 0, y);
    auto* com = root->AddComponent<InviteRequestCom>();
    // Left to right: the player's picture and flag, the name over the wrapped text, and the two
    // buttons inside the banner's right end; the text stops short of the buttons.
    com->m_banner = ui::Node(root, "Banner", 0, 0, BannerWidth, BannerHeight);
    ui::Box(com->m_banner, "Back", ui::sprite::Card, 0, 0, BannerWidth, BannerHeight, ui::color::Cream);
    com->m_invitePlayer = PlayerSlotInfo::Build(com->m_banner, -285, 0, 90, TextWidth, ui::color::Navy);
    if (rt::Label* name = com->m_invitePlayer.m_nickName.Get())
        name->GetGameObject().SetLocalPosition(TextLeft - -285 + TextWidth / 2, -45);
    const float textX = TextLeft + TextWidth / 2;
    com->m_inviteGameOb = ui::Node(com->m_banner, "InviteGame");
    com->m_contentInviteGame = ui::Text(com->m_inviteGameOb, "Content", "", textX, 22, TextWidth, 72,
                                        ui::text::Small, ui::color::Navy, rt::TextAlign::Left);
    com->m_requestFriendOb = ui::Node(com->m_banner, "RequestFriend");
    lobbyui::LText(com->m_requestFriendOb, "Content", "buddy_RequestBanner", "wants to be your buddy", textX,
                   22, TextWidth, 72, ui::text::Small, ui::color::Navy, rt::TextAlign::Left);
    const float buttonX = BannerWidth / 2 - 20 - ButtonWidth / 2;
    lobbyui::LButton(com->m_banner, "BtnAccept", "buddy_Accept", "Accept", buttonX, -36, ButtonWidth, 60,
                     [com] { com->OnClick_Accept(); });
    lobbyui::LButton(
        com->m_banner, "BtnDelete", "buddy_Decline", "Decline", buttonX, 38, ButtonWidth, 56,
        [com] { com->OnClick_Delete(); }, ui::ButtonStyle::Secondary);
    com->m_banner->SetActive(false);
    return com;
}

bool InviteRequestCom::IsShown() const {
    return m_banner && m_banner->ActiveSelf();
}

void InviteRequestCom::Show() {
    Util::SetActiveObject(m_banner, true);
}

void InviteRequestCom::RefreshInviteGameInfo(const InviteGameInfo& info) {
    Show();
    Util::SetActiveObject(m_inviteGameOb, true);
    Util::SetActiveObject(m_requestFriendOb, false);
    m_invitePlayer.SetInfo(info);
    const Table_BetMoney* bets = Table_BetMoney::Get();
    const Table_BetMoney::BetMoneyInfo* bet = bets ? bets->GetBetMoneyInfo(info.iBetIndex) : nullptr;
    // A stake the table lacks: the invitation without its amount.
    if (m_contentInviteGame)
        m_contentInviteGame->SetText(
            bet ? StringUtil::Format(ui::Txt("buddy_0010", "invites you to a game for {0} coins"),
                                     bet->BetMoney)
                : ui::Txt("buddy_0011", "invites you to a game"));
    // A copy is kept because the click comes in a later call, when the caller's reference may no
    // longer be valid.
    m_inviteInfo = info;
    m_requestBuddyInfo.reset();
    m_inviteType = INVITEREQUEST_TYPE::INVITE_GAME;
}

void InviteRequestCom::RefreshRequestFriendInfo(const BUDDY_INFO& info) {
    Show();
    Util::SetActiveObject(m_inviteGameOb, false);
    Util::SetActiveObject(m_requestFriendOb, true);
    m_invitePlayer.SetInfo(info);
    m_requestBuddyInfo = info;
    m_inviteInfo.reset();
    m_inviteType = INVITEREQUEST_TYPE::REQUEST_FRIEND;
}

void InviteRequestCom::Update() {
    if (!IsShown()) return;
    // Shown until answered, or until what it announces is gone: an invitation dismissed in the
    // games tab (or whose room was refused), a request answered in the requests tab.
    const FriendManager* friends = FriendManager::Get();
    if (!friends) return;
    bool pending = true;
    if (m_inviteType == INVITEREQUEST_TYPE::INVITE_GAME && m_inviteInfo)
        pending =
            std::any_of(friends->m_inviteGameList.begin(), friends->m_inviteGameList.end(),
                        [&](const InviteGameInfo& i) { return i.iRoomNumber == m_inviteInfo->iRoomNumber; });
    else if (m_inviteType == INVITEREQUEST_TYPE::REQUEST_FRIEND && m_requestBuddyInfo)
        pending = std::any_of(
            friends->m_buddyInfoList.begin(), friends->m_buddyInfoList.end(),
            [&](const BUDDY_INFO& b) { return b.iUid == m_requestBuddyInfo->iUid && b.bIsBuddyReq == 1; });
    if (!pending) ClosePopup();
}

// Both the type and its record are checked, because ClosePopup empties the records but leaves
// m_inviteType as it was.
void InviteRequestCom::OnClick_Accept() {
    Channel_Sender* sender = Channel_Sender::Get();
    if (m_inviteType == INVITEREQUEST_TYPE::INVITE_GAME && m_inviteInfo) {
        // The room number comes from the banner's own copy, so removing the entry from the
        // manager's list does not affect it.
        if (sender) sender->CS_ROOM_JOIN_REQ(m_inviteInfo->iRoomNumber);
        if (FriendManager* friends = FriendManager::Get())
            friends->RemoveInviteGameInfo(m_inviteInfo->iRoomNumber);
    } else if (m_inviteType == INVITEREQUEST_TYPE::REQUEST_FRIEND && m_requestBuddyInfo) {
        // The second argument carries the answer: 1 here, 0 in OnClick_Delete.
        if (sender) sender->BUDDIES_ACCEPT_REQ(m_requestBuddyInfo->iUid, 1);
    }
    // Hiding also ends the countdown, as Update tests IsShown first.
    Util::SetActiveObject(m_banner, false);
}

// Dismissing an invitation only removes it from the manager's list, with no request to the sender
// object here; a buddy request is answered with 0.
void InviteRequestCom::OnClick_Delete() {
    if (m_inviteType == INVITEREQUEST_TYPE::INVITE_GAME && m_inviteInfo) {
        if (FriendManager* friends = FriendManager::Get())
            friends->RemoveInviteGameInfo(m_inviteInfo->iRoomNumber);
    } else if (m_inviteType == INVITEREQUEST_TYPE::REQUEST_FRIEND && m_requestBuddyInfo) {
        if (Channel_Sender* sender = Channel_Sender::Get())
            sender->BUDDIES_ACCEPT_REQ(m_requestBuddyInfo->iUid, 0);
    }
    Util::SetActiveObject(m_banner, false);
}

void InviteRequestCom::ClosePopup() {
    Util::SetActiveObject(m_banner, false);
    m_inviteInfo.reset();
    m_requestBuddyInfo.reset();
}
