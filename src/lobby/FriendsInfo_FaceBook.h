#pragma once
// The social-network tab: the user's friends there who play the game, as the social-network
// adapter last fetched them, while the social network reports a login. Without one the placard
// asks to sign in and offers the sign-in button (its outcome told in a notice); signed in with no
// such friends it says so; on a build without a social network it says that.
#include <string>

#include "lobby/IFriendsInfoPartCom.h"

class FriendsInfo_FaceBook : public IFriendsInfoPartCom {
public:
    FRIENDSINFO_TYPE GetFriendType() override { return FRIENDSINFO_TYPE::FACEBOOK; }
    void Build(rt::GameObject* parent, const std::string& emptyKey, const std::string& emptyFallback);
    void OnClick_LoginFaceBook();

    bool m_alreadyInit = false;
    bool m_updateResetPosition = false;

protected:
    void OnEnable() override;
    void Rebuild() override;
    bool HasEntries() override;
    void FillSlots() override;

private:
    rt::GameObject* m_loginButton = nullptr;
};
