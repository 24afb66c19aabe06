#pragma once
// The challenges tab: every stored game invitation, oldest first.
#include "lobby/IFriendsInfoPartCom.h"

class FriendsInfo_Challenges : public IFriendsInfoPartCom {
public:
    FRIENDSINFO_TYPE GetFriendType() override { return FRIENDSINFO_TYPE::CHALLENGES; }

protected:
    bool HasEntries() override;
    void FillSlots() override;
};
