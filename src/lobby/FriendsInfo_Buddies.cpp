/*
 * Lists the stored buddies whose request flag is 0; Rebuild calls FillSlots only after HasEntries
 * returned true, so the manager exists there.
 */
#include "lobby/FriendsInfo_Buddies.h"

#include "lobby/FriendManager.h"
#include "lobby/FriendSlotInfo.h"

bool FriendsInfo_Buddies::HasEntries() {
    const FriendManager* friends = FriendManager::Get();
    return friends && friends->IsExistBuddy();
}

void FriendsInfo_Buddies::FillSlots() {
    for (const BUDDY_INFO& info : FriendManager::Get()->m_buddyInfoList)
        if (info.bIsBuddyReq == 0) AddSlot()->SetFriendInfo(info);
}
