#pragma once
// One row of a buddies tab: the player, and the buttons its kind of row offers (accept and
// delete for invitations and requests, invite and delete for buddies, invite for friends of the
// social network).
#include "lobby/FRIENDSINFO_TYPE.h"
#include "lobby/PlayerSlotInfo.h"
#include "runtime/Component.h"

class FriendSlotInfo : public rt::Component {
public:
    static FriendSlotInfo* Create(rt::GameObject* parent, const std::string& name);

    void SetFriendInfo(const BUDDY_INFO& info);
    void SetFriendInfo(const InviteGameInfo& info);
    bool IsCompleteReady() const { return m_playerInfo.m_completeDownload; }
    void SetFriendType(FRIENDSINFO_TYPE type);

    void OnClick_Accept();
    void OnClick_Delete();
    void OnClick_Invite();

    rt::GameObject* m_btnDelete = nullptr;
    rt::GameObject* m_btnInvite = nullptr;
    rt::GameObject* m_btnAccept = nullptr;
    PlayerSlotInfo m_playerInfo;
    FRIENDSINFO_TYPE m_friendType = FRIENDSINFO_TYPE::__MAX__;
    std::int32_t m_iUid = 0;
    std::int32_t m_iRoomNumber = 0;
};
