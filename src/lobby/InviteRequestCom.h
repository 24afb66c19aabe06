#pragma once
// The lobby's banner: a game invitation (join or dismiss) or a buddy request (accept or decline),
// shown for m_openMaxTime seconds; a newer announcement replaces it and restarts the time.
#include <optional>

#include "lobby/FRIENDSINFO_TYPE.h"
#include "lobby/PlayerSlotInfo.h"
#include "runtime/Component.h"

class InviteRequestCom : public rt::Component {
public:
    static InviteRequestCom* Create(rt::GameObject* parent, float y);

    void RefreshInviteGameInfo(const InviteGameInfo& info);
    void RefreshRequestFriendInfo(const BUDDY_INFO& info);
    void OnClick_Accept();
    void OnClick_Delete();
    void ClosePopup();
    bool IsShown() const;

    PlayerSlotInfo m_invitePlayer;
    rt::GameObject* m_inviteGameOb = nullptr;
    rt::GameObject* m_requestFriendOb = nullptr;
    rt::Label* m_contentInviteGame = nullptr;
    std::optional<InviteGameInfo> m_inviteInfo;
    std::optional<BUDDY_INFO> m_requestBuddyInfo;
    INVITEREQUEST_TYPE m_inviteType = INVITEREQUEST_TYPE::__MAX__;
    float m_openTime = 0;
    float m_openMaxTime = 3;

protected:
    void Update() override;

private:
    void Show();
    rt::GameObject* m_banner = nullptr;
};
