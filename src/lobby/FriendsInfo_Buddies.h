#pragma once
// The buddies tab: the accepted buddies, in arrival order.
#include "lobby/IFriendsInfoPartCom.h"

class FriendsInfo_Buddies : public IFriendsInfoPartCom {
public:
    FRIENDSINFO_TYPE GetFriendType() override { return FRIENDSINFO_TYPE::BUDDIES; }

protected:
    bool HasEntries() override;
    void FillSlots() override;
    bool LayOutFirst() const override { return true; }
};
