/*
 * Picks the entries flagged 1 from the buddy list that the buddies tab also reads, where that tab
 * takes those flagged 0.
 */
#include "lobby/FriendsInfo_Request.h"

#include "lobby/FriendManager.h"
#include "lobby/FriendSlotInfo.h"

bool FriendsInfo_Request::HasEntries() {
    const FriendManager* friends = FriendManager::Get();
    return friends && friends->GetRequestBuddy();
}

void FriendsInfo_Request::FillSlots() {
    for (const BUDDY_INFO& info : FriendManager::Get()->m_buddyInfoList)
        if (info.bIsBuddyReq == 1) AddSlot()->SetFriendInfo(info);
}
