#pragma once
// The lobby's banner: a game invitation (join or dismiss) or a buddy request (accept or decline),
// shown until answered or until what it announces is gone; a newer announcement replaces it.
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

    static constexpr float BannerWidth = 680;
    static constexpr float BannerHeight = 170;
    static constexpr float ButtonWidth = 150;
    // The name and the text run from here to just short of the buttons.
    static constexpr float TextLeft = -224;
    static constexpr float TextWidth = 360;

protected:
    void Update() override;

private:
    void Show();
    rt::GameObject* m_banner = nullptr;
};
