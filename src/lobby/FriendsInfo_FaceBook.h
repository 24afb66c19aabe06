#pragma once
// The social-network tab: the user's friends there who play the game, as the social-network
// adapter last fetched them, while the social network reports a login. Without one the placard
// asks to sign in; on a build without a social network it says so.
#include "lobby/IFriendsInfoPartCom.h"

class FriendsInfo_FaceBook : public IFriendsInfoPartCom {
public:
    FRIENDSINFO_TYPE GetFriendType() override { return FRIENDSINFO_TYPE::FACEBOOK; }

    bool m_alreadyInit = false;
    bool m_updateResetPosition = false;

protected:
    void OnEnable() override;
    bool HasEntries() override;
    void FillSlots() override;
};
