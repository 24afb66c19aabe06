/*
 * Adds one row for each stored game invitation; FillSlots dereferences the manager unchecked
 * because Rebuild asks HasEntries first.
 */
#include "lobby/FriendsInfo_Challenges.h"

#include "lobby/FriendManager.h"
#include "lobby/FriendSlotInfo.h"

bool FriendsInfo_Challenges::HasEntries() {
    const FriendManager* friends = FriendManager::Get();
    return friends && !friends->m_inviteGameList.empty();
}

void FriendsInfo_Challenges::FillSlots() {
    for (const InviteGameInfo& info : FriendManager::Get()->m_inviteGameList) AddSlot()->SetFriendInfo(info);
}
