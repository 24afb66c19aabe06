#include "lobby/FriendManager.h"

#include <algorithm>

#include "lobby/InviteRequestCom.h"
#include "lobby/Scene_Lobby.h"
#include "lobby/UIPopup_FriendGameInvite.h"
#include "lobby/UIPopup_FriendsInfo.h"
#include "lobby/UIScene_Lobby.h"
#include "match_ui/MatchUIBuilder.h"
#include "network/Channel_Receiver.h"
#include "runtime/Shared.h"
#include "shell/DebugUtil.h"
#include "shell/SW_TAG.h"
#include "shell/SceneControlManager.h"
#include "shell/StringUtil.h"
#include "ui/ServerErrorText.h"
#include "ui/UIHandler_LoadingPopup.h"
#include "ui/UIHandler_MsgBox.h"
#include "ui/UIPopupHandler.h"

namespace {

// Used by the handlers that answer a request of the user. List pages and incoming invitations
// leave the loading popup alone: the list ends with its own DONE message, and an invitation may
// arrive at a moment when the popup belongs to something else.
void CloseSmall() {
    if (UIHandler_LoadingPopup* loading = UIHandler_LoadingPopup::Get()) loading->CloseLoadingPopup_Small();
}

// The banner of the lobby on screen, or null outside the lobby.
InviteRequestCom* Banner() {
    // The scene type is checked before the tag lookup, because the match scenes have a scene
    // object too but no lobby banner.
    if (SceneControlManager::Get().CurrentSceneType() != SCENE_TYPE::Scene_Lobby) return nullptr;
    auto* scene = rt::TaggedComponent<Scene_Lobby>(SW_TAG::SCENE);
    return scene && scene->m_lobbyUI ? scene->m_lobbyUI->m_inviteRequest : nullptr;
}

// A refused buddy request, in words the user knows.
void BuddyErrorBox(int code) {
    std::string text;
    switch (code) {
        case 10:
            text = ui::Txt("buddy_Error10", "That player or request is gone.");
            break;
        case 11:
            text = ui::Txt("buddy_Error11", "Your buddy list is full.");
            break;
        case 12:
            text = ui::Txt("buddy_Error12", "That player's buddy list is full.");
            break;
        case 13:
            text = ui::Txt("buddy_Error13", "You are already buddies, or a request is pending.");
            break;
        default:
            text = ui::ServerErrorText(code);
            break;
    }
    if (UIHandler_MsgBox* box = UIHandler_MsgBox::Get())
        box->SetConfirmBox(ui::Txt("Notice", "Notice"), text);
}

}  // namespace

FriendManager* FriendManager::Get() {
    return rt::TaggedComponent<FriendManager>(SW_TAG::MANAGER);
}

void FriendManager::Start() {
    if (Channel_Receiver* receiver = Channel_Receiver::Get()) {
        receiver->AddHandler(static_cast<IChannelBuddyHandler*>(this));
        // Remembered so that OnDestroy removes the handler only if it was really added; Start may
        // have run without a receiver.
        m_registered = true;
    }
}

void FriendManager::OnDestroy() {
    if (m_registered)
        if (Channel_Receiver* receiver = Channel_Receiver::Get())
            receiver->RemoveHandler(static_cast<IChannelBuddyHandler*>(this));
}

void FriendManager::SetDirty(FRIENDSINFO_TYPE type, bool alsoInvitePopup) {
    UIPopupHandler* popups = UIPopupHandler::Get();
    if (!popups) return;
    if (auto* info = popups->GetPopup<UIPopup_FriendsInfo>(POPUP_TYPE::FRIENDS_INFO))
        info->SetDirtyPartInfo(type);
    // The invite popup of a game with buddies keeps its own buddies tab.
    if (alsoInvitePopup)
        if (auto* invite = popups->GetPopup<UIPopup_FriendGameInvite>(POPUP_TYPE::FRIENDGAME_INVITE))
            invite->SetDirtyPartInfo(FRIENDSINFO_TYPE::BUDDIES);
}

// Returns the first pending request in list order. The pointer refers into m_buddyInfoList, so it
// must not be kept across a call that adds, removes or clears entries.
const BUDDY_INFO* FriendManager::GetRequestBuddy() const {
    for (const BUDDY_INFO& b : m_buddyInfoList)
        if (b.bIsBuddyReq == 1) return &b;
    return nullptr;
}

// Requests do not count: a list holding nothing but pending requests gives false.
bool FriendManager::IsExistBuddy() const {
    return std::any_of(m_buddyInfoList.begin(), m_buddyInfoList.end(),
                       [](const BUDDY_INFO& b) { return b.bIsBuddyReq == 0; });
}

void FriendManager::ClearAll() {
    m_buddyInfoList.clear();
}

// Appends without looking for duplicates; a fresh list relies on ClearAll having run at its first
// page.
void FriendManager::AddBuddyList(const std::vector<BUDDY_INFO>& list) {
    m_buddyInfoList.insert(m_buddyInfoList.end(), list.begin(), list.end());
}

// One list feeds both tabs, so both are marked, and only after the last page, when the list is
// complete.
void FriendManager::BuddyInfoListDone() {
    receivedFriendInfo = true;
    SetDirty(FRIENDSINFO_TYPE::REQUESTS);
    SetDirty(FRIENDSINFO_TYPE::BUDDIES, true);
}

// Turns the request into a buddy by flipping its flag in place, so the list need not be fetched
// again. An unknown id or an entry that is already a buddy is ignored, which makes a repeated
// answer harmless.
void FriendManager::AcceptRequestBuddy(int targetID) {
    auto it = std::find_if(m_buddyInfoList.begin(), m_buddyInfoList.end(),
                           [targetID](const BUDDY_INFO& b) { return b.iUid == targetID; });
    if (it == m_buddyInfoList.end() || it->bIsBuddyReq != 1) return;
    it->bIsBuddyReq = 0;
    SetDirty(FRIENDSINFO_TYPE::REQUESTS);
    SetDirty(FRIENDSINFO_TYPE::BUDDIES, true);
}

void FriendManager::RemoveRequestBuddy(int targetID) {
    auto it = std::find_if(m_buddyInfoList.begin(), m_buddyInfoList.end(),
                           [targetID](const BUDDY_INFO& b) { return b.iUid == targetID; });
    // The flag is checked as well as the id, so a refused request cannot delete an entry that is a
    // buddy; RemoveBuddy has the opposite check.
    if (it == m_buddyInfoList.end() || it->bIsBuddyReq != 1) return;
    m_buddyInfoList.erase(it);
    SetDirty(FRIENDSINFO_TYPE::REQUESTS);
}

void FriendManager::RemoveBuddy(int targetID) {
    auto it = std::find_if(m_buddyInfoList.begin(), m_buddyInfoList.end(),
                           [targetID](const BUDDY_INFO& b) { return b.iUid == targetID; });
    if (it == m_buddyInfoList.end() || it->bIsBuddyReq != 0) return;
    m_buddyInfoList.erase(it);
    SetDirty(FRIENDSINFO_TYPE::BUDDIES, true);
}

// The room number is the key. A second invitation to room 12 is neither stored nor announced while
// the first is in the list, even if another player sent it.
void FriendManager::AddInviteGameInfo(const InviteGameInfo& info) {
    if (std::any_of(m_inviteGameList.begin(), m_inviteGameList.end(),
                    [&](const InviteGameInfo& i) { return i.iRoomNumber == info.iRoomNumber; }))
        return;
    m_inviteGameList.push_back(info);
    SetDirty(FRIENDSINFO_TYPE::CHALLENGES);
    // A copy waits here for the banner. Outside the lobby a newer invitation replaces a waiting
    // one, so just the latest is announced, while the list keeps them all.
    m_lastInviteInfo = info;
    CheckInviteGameAlram();
}

void FriendManager::RemoveInviteGameInfo(int roomNumber) {
    auto it = std::find_if(m_inviteGameList.begin(), m_inviteGameList.end(),
                           [roomNumber](const InviteGameInfo& i) { return i.iRoomNumber == roomNumber; });
    if (it == m_inviteGameList.end()) return;
    m_inviteGameList.erase(it);
    SetDirty(FRIENDSINFO_TYPE::CHALLENGES);
}

// Returns true if the banner took the waiting invitation. Without a banner the invitation stays
// waiting, so a later call from the lobby can still show it; once shown it is cleared and not
// announced again.
bool FriendManager::CheckInviteGameAlram() {
    if (!m_lastInviteInfo) return false;
    InviteRequestCom* banner = Banner();
    if (!banner) return false;
    banner->RefreshInviteGameInfo(*m_lastInviteInfo);
    m_lastInviteInfo.reset();
    return true;
}

// Nothing is used up here, unlike with invitations: the same first request is announced on each
// call until it is accepted or refused.
bool FriendManager::CheckRequestBuddyAlram() {
    const BUDDY_INFO* request = GetRequestBuddy();
    InviteRequestCom* banner = request ? Banner() : nullptr;
    if (!banner) return false;
    banner->RefreshRequestFriendInfo(*request);
    return true;
}

void FriendManager::HandlePacket(const SC_BUDDIES_LIST_INFO& pkt) {
    // The list arrives in pages and the first one replaces the old content: 50 entries with
    // isPagingStart 1, then 20 with 0, leave 70.
    if (pkt.isPagingStart == 1) ClearAll();
    AddBuddyList(pkt.buddyInfoList);
}

void FriendManager::HandlePacket(const SC_BUDDIES_LIST_DONE& pkt) {
    CloseSmall();
    DebugUtil::Log(DebugUtil::RECV, "SC_BUDDIES_LIST_DONE : {0} / {1}", pkt.sBuddiesCount,
                   pkt.sMaxBuddiesCount);
    BuddyInfoListDone();
}

// Success changes no list: sending a request to another player adds no entry here.
void FriendManager::HandlePacket(const SC_BUDDIES_REGIST_RES& pkt) {
    CloseSmall();
    DebugUtil::Log(DebugUtil::RECV, "SC_BUDDIES_REGIST_RES : {0}", pkt.sErrorCode);
    if (pkt.sErrorCode != 0) BuddyErrorBox(pkt.sErrorCode);
}

void FriendManager::HandlePacket(const SC_BUDDIES_ACCEPT_RES& pkt) {
    CloseSmall();
    DebugUtil::Log(DebugUtil::RECV, "SC_BUDDIES_ACCEPT_RES : {0} / {1}", pkt.sErrorCode, pkt.byAccept);
    // On an error the request keeps its place in the list, so the user can answer it again.
    if (pkt.sErrorCode != 0) return BuddyErrorBox(pkt.sErrorCode);
    // byAccept tells which answer the server confirms, matching the 1 and 0 that the row's Accept
    // and Delete buttons send.
    if (pkt.byAccept != 0)
        AcceptRequestBuddy(pkt.iTargetUid);
    else
        RemoveRequestBuddy(pkt.iTargetUid);
}

// The buddy goes from the list only on the server's confirmation. The loading popup is closed
// before the error box opens.
void FriendManager::HandlePacket(const SC_BUDDIES_DELETE_RES& pkt) {
    DebugUtil::Log(DebugUtil::RECV, "SC_BUDDIES_DELETE_RES : {0}", pkt.sErrorCode);
    if (pkt.sErrorCode == 0) RemoveBuddy(pkt.iTargetUid);
    CloseSmall();
    if (pkt.sErrorCode != 0) BuddyErrorBox(pkt.sErrorCode);
}

void FriendManager::HandlePacket(const SC_BUDDY_INVITE_SND& pkt) {
    InviteGameInfo info;
    info.iUid = pkt.iInviteUid;
    info.szNickname = pkt.szNickname;
    info.szNationCode = pkt.szNationCode;
    info.szPicUrl = pkt.szPicUrl;
    info.byAvatarIcon = pkt.byAvatarIcon;
    info.sLevel = pkt.sLevel;
    info.iBetIndex = pkt.iBetIndex;
    info.iRoomNumber = pkt.iRoomNumber;
    AddInviteGameInfo(info);
}
