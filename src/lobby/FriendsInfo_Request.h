#pragma once
// The requests tab: the buddy requests addressed to the user, in arrival order.
#include "lobby/IFriendsInfoPartCom.h"

class FriendsInfo_Request : public IFriendsInfoPartCom {
public:
    FRIENDSINFO_TYPE GetFriendType() override { return FRIENDSINFO_TYPE::REQUESTS; }

protected:
    bool HasEntries() override;
    void FillSlots() override;
    bool LayOutFirst() const override { return true; }
};
