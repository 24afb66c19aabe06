#include "match_ui/RoomManager.h"

#include "engine/IngameManager.h"
#include "network/Channel_Sender.h"
#include "runtime/Runtime.h"
#include "shell/DebugUtil.h"

// Replaces the whole report, so users missing from the new lists are gone. The flag at the end
// tells the room popups to redraw.
void RoomManager::RefreshPlayerInfo(const std::vector<USER_INFO_RECORD>& lstPlayers,
                                    const std::vector<MATCHINGROOM_USER_INFO>& lstPlayerInfos,
                                    const std::vector<RANK_REWARD_INFO>& lstRankReward) {
    m_lstPlayers = lstPlayers;
    m_lstPlayerInfos = lstPlayerInfos;
    m_lstRewards = lstRankReward;
    // Both prizes are zeroed first, so a rank absent from the new list does not keep the last
    // room's prize.
    m_firstReward = m_secondReward = 0;
    for (const RANK_REWARD_INFO& r : m_lstRewards) {
        if (r.byRankOrder == 1) m_firstReward = r.iRewardGameMoney;
        if (r.byRankOrder == 2) m_secondReward = r.iRewardGameMoney;
    }
    m_playersDirty = true;
}

// The pointer leads into m_lstPlayers and must not be kept past the next RefreshPlayerInfo. It is
// null for an unknown user.
const USER_INFO_RECORD* RoomManager::GetPlayer(int uid) const {
    for (const USER_INFO_RECORD& p : m_lstPlayers)
        if (p.iUid == uid) return &p;
    return nullptr;
}

// The controller receives the room type, the user and the players before the scene load is
// requested, so the match scene finds them set.
void RoomManager::StartGame(IngameVariables::GameType gameType,
                            const std::vector<INGAME_USER_ZONE_INFO>& zoneInfoList) {
    IngameManager& im = IngameManager::Get();
    im.SetRoomInfo(gameType, static_cast<int>(m_lstPlayers.size()));
    im.SetMyUserId(m_myInfo.iUid);
    im.SetPlayerColor(static_cast<int>(m_playerColor));
    // Players in the server's order, so the seats follow the room.
    std::vector<USER_INFO_RECORD> ordered = m_lstPlayers;
    auto order = [&](int uid) {
        for (const MATCHINGROOM_USER_INFO& r : m_lstPlayerInfos)
            if (r.iUid == uid) return int(r.byPlayerOrder);
        // A user without a room record sorts behind those with lower orders. Orders 2, none and 0
        // come out as 0, 2, none, and the stable sort keeps ties in the room's order.
        return 255;
    };
    std::stable_sort(
        ordered.begin(), ordered.end(),
        [&](const USER_INFO_RECORD& a, const USER_INFO_RECORD& b) { return order(a.iUid) < order(b.iUid); });
    im.SetPlayers(ordered, m_lstPlayerInfos, zoneInfoList);
    if (rt::Runtime* runtime = rt::Runtime::Current()) runtime->LoadScene("Scene_Stage_4player");
}

// Without a stored stake this takes the row of index 0 and stores it. If the table or row is
// missing, it returns an empty record and stores nothing, so a later call tries again.
Table_BetMoney::BetMoneyInfo RoomManager::GetBetMoneyInfo() {
    if (!m_betMoneyInfo) {
        const Table_BetMoney* table = Table_BetMoney::Get();
        const Table_BetMoney::BetMoneyInfo* first = table ? table->GetBetMoneyInfo(0) : nullptr;
        if (!first) return {};
        m_betMoneyInfo = *first;
    }
    return *m_betMoneyInfo;
}

Table_BetMoney::BetMoneyInfo RoomManager::RoomBetMoneyInfo() {
    return m_roomBetMoneyInfo ? *m_roomBetMoneyInfo : GetBetMoneyInfo();
}

void RoomManager::LeftRoom() {
    m_roomBetMoneyInfo.reset();
    m_roomGameMode.reset();
    m_exitRequested = false;
    m_gameStarted = false;
}

// Steps from the current stake, or from the first row if none was chosen yet. With no next row the
// stake stays as it is.
void RoomManager::NextBetMoney() {
    const Table_BetMoney* table = Table_BetMoney::Get();
    if (const auto* next = table ? table->GetNextBetMoney(GetBetMoneyInfo().Index) : nullptr)
        m_betMoneyInfo = *next;
}

void RoomManager::PrevBetMoney() {
    const Table_BetMoney* table = Table_BetMoney::Get();
    if (const auto* prev = table ? table->GetPrevBetMoney(GetBetMoneyInfo().Index) : nullptr)
        m_betMoneyInfo = *prev;
}

// Only sends the request; the friend room popup opens when RoomMessageHandler receives a join
// answer without an error. With no sender nothing happens.
void RoomManager::JoinFriendRoom(int roomNumber) {
    if (Channel_Sender* sender = Channel_Sender::Get()) sender->CS_ROOM_JOIN_REQ(roomNumber);
}
