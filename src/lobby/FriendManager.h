#pragma once
// The buddy list (buddies and requests addressed to the user, in arrival order) and the received
// game invitations, kept for the whole run and changed only by the server's buddy messages. It
// marks the buddies popup's tabs dirty and hands the lobby's banner what to announce.
// On the persistent object tagged "Manager".
#include <optional>
#include <vector>

#include "lobby/FRIENDSINFO_TYPE.h"
#include "lobby/InviteGameInfo.h"
#include "network/IChannelBuddyHandler.h"
#include "runtime/Component.h"

class FriendManager : public rt::Component, public IChannelBuddyHandler {
public:
    static FriendManager* Get();

    bool IsNewAalam() const { return !m_inviteGameList.empty() || GetRequestBuddy(); }
    const BUDDY_INFO* GetRequestBuddy() const;
    bool IsExistBuddy() const;
    void ClearAll();
    void AddBuddyList(const std::vector<BUDDY_INFO>& list);
    void BuddyInfoListDone();
    void AcceptRequestBuddy(int targetID);
    void RemoveRequestBuddy(int targetID);
    void RemoveBuddy(int targetID);
    void AddInviteGameInfo(const InviteGameInfo& info);
    void RemoveInviteGameInfo(int roomNumber);
    bool CheckInviteGameAlram();
    bool CheckRequestBuddyAlram();

    void HandlePacket(const SC_BUDDIES_LIST_INFO& pkt) override;
    void HandlePacket(const SC_BUDDIES_LIST_DONE& pkt) override;
    void HandlePacket(const SC_BUDDIES_REGIST_RES& pkt) override;
    void HandlePacket(const SC_BUDDIES_ACCEPT_RES& pkt) override;
    void HandlePacket(const SC_BUDDIES_DELETE_RES& pkt) override;
    void HandlePacket(const SC_BUDDY_INVITE_SND& pkt) override;

    bool receivedFriendInfo = false;
    std::vector<BUDDY_INFO> m_buddyInfoList;
    std::vector<InviteGameInfo> m_inviteGameList;
    std::optional<InviteGameInfo> m_lastInviteInfo;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    // Marks a tab of the buddies popup, and the buddies tab of the invite popup, dirty.
    static void SetDirty(FRIENDSINFO_TYPE type, bool alsoInvitePopup = false);
    bool m_registered = false;
};
