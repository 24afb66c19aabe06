#pragma once
// The social-network tab: the user's friends there, once the social-network adapter reports
// them. This build has no such adapter, so the tab shows its placard (not signed in).
#include "lobby/IFriendsInfoPartCom.h"

class FriendsInfo_FaceBook : public IFriendsInfoPartCom {
public:
    FRIENDSINFO_TYPE GetFriendType() override { return FRIENDSINFO_TYPE::FACEBOOK; }

    bool m_alreadyInit = false;
    bool m_updateResetPosition = false;

protected:
    void OnEnable() override;
    void Update() override;
    bool HasEntries() override { return false; }
    void FillSlots() override {}

private:
    void RefreshArea();
};
