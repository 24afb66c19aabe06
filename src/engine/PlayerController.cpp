/*
 * Builds and orders the seat list, then answers questions about turns, ranks and the computer's
 * move from it. Positions matter: the methods that build or sort the whole list finish with
 * SetPlayerListIndex, because GetNextTurnPlayer uses a seat's listIndex as its place in
 * playerList. roomInfo steers the seat count and the computer flag, so it must be filled before
 * seats are made. me and endPlayerList point at players that playerList owns and are valid only
 * while those seats exist.
 */
#include "engine/PlayerController.h"

#include <algorithm>

#include "board/BoardTopology.h"
#include "board/TurnRules.h"

#include "engine/BoardManager.h"
#include "engine/CellCom.h"
#include "engine/GameDataFormat.h"
#include "engine/IngameManager.h"
#include "engine/MarkerCom.h"
#include "protocol/ChannelRecords.h"
#include "shell/StringUtil.h"

void PlayerController::Init() {
    IngameManager& im = IngameManager::Get();
    if (im.GetRoomInfo()) roomInfo = *im.GetRoomInfo();
    FillPlayer();
    if (!IsLocal()) SortPlayer();
    // Stays null when no seat has the user's id. The pointer would survive later sorting, since
    // only the owning pointers change places.
    me = nullptr;
    for (auto& p : playerList) {
        if (p->userId == im.MyUserId()) {
            me = p.get();
            break;
        }
    }
}

void PlayerController::AddPlayers(std::vector<Player> seats) {
    // Two players take positions 0 and 2 with an empty seat between them. SortPlayer recognises
    // this list of three.
    if (seats.size() == 2) {
        AddPlayer(seats[0]);
        AddPlayer(IngameVariables::EmptyPlayerUserId);
        AddPlayer(seats[1]);
    } else {
        for (const Player& s : seats) AddPlayer(s);
        // Online, three seats become four by adding one empty seat.
        if (!IsLocal() && seats.size() <= 3)
            while (playerList.size() < 4) AddPlayer(IngameVariables::EmptyPlayerUserId);
    }
    SetPlayerListIndex();
}

void PlayerController::AddPlayer(const Player& seat) {
    auto p = std::make_unique<Player>(seat);
    // Decided once, from the room type at the time of the call.
    p->isAI =
        roomInfo.type == IngameVariables::GameType::AI && seat.userId != IngameManager::Get().MyUserId();
    playerList.push_back(std::move(p));
}

void PlayerController::AddPlayer(int userId) {
    auto p = std::make_unique<Player>(userId);
    if (roomInfo.type == IngameVariables::GameType::AI) {
        // Empty seats count as computers too; they never get a turn.
        p->isAI = userId != IngameManager::Get().MyUserId();
        p->name = StringUtil::Format("Computer {0}", userId);
    }
    playerList.push_back(std::move(p));
}

void PlayerController::FillPlayer() {
    const int seats = roomInfo.playerCount;
    const int n = static_cast<int>(playerList.size());
    // Seats already handed over are kept; a two-player list from AddPlayers has three entries and
    // stops here.
    if (n >= seats) return;
    // Gives four positions with players at 0 and 2. A single seat already present takes the place
    // of id 1.
    if (seats == 2) {
        if (n != 1) AddPlayer(1);
        AddPlayer(IngameVariables::EmptyPlayerUserId);
        AddPlayer(3);
        AddPlayer(IngameVariables::EmptyPlayerUserId);
    } else {
        // Ids start at 1 whatever is already there: four seats with one present adds 1, 2 and 3.
        for (int id = 1; id <= seats - n; ++id) AddPlayer(id);
    }
    SetPlayerListIndex();
}

void PlayerController::SortPlayer() {
    const int myId = IngameManager::Get().MyUserId();
    auto isMe = [&](const std::unique_ptr<Player>& p) { return p->userId == myId; };
    // Only the ends are swapped, so the empty seat stays in the middle and the user comes first.
    if (PlayedCount() == 2 && playerList.size() == 3) {
        // Two users face each other across an empty seat.
        if (!isMe(playerList[0])) std::swap(playerList[0], playerList[2]);
    } else {
        std::stable_sort(playerList.begin(), playerList.end(),
                         [](const auto& a, const auto& b) { return a->orderIndex < b->orderIndex; });
        auto it = std::find_if(playerList.begin(), playerList.end(), isMe);
        // Rotating keeps the turn order around the board: orders 0, 1, 2, 3 with the user at 2
        // become 2, 3, 0, 1.
        if (it != playerList.end()) std::rotate(playerList.begin(), it, playerList.end());
    }
    SetPlayerListIndex();
}

void PlayerController::SetPlayerListIndex() {
    const int seats = std::max(roomInfo.playerCount, static_cast<int>(playerList.size()));
    // The list can be longer than the player count because of empty seats, and colours wrap over
    // at least four areas: two players in three entries wrap at 4, five seats at 5.
    const int wrap = seats <= 4 ? 4 : seats;
    const int first = IngameManager::Get().PlayerColor();
    for (std::size_t k = 0; k < playerList.size(); ++k)
        playerList[k]->SetListIndex(static_cast<int>(k),
                                    BoardTopology::AreaColourSet(first, static_cast<int>(k) + 1, wrap));
}

void PlayerController::SetZoneIndex(const std::vector<INGAME_USER_ZONE_INFO>& zoneInfoList) {
    for (const INGAME_USER_ZONE_INFO& zone : zoneInfoList)
        for (auto& p : playerList)
            if (p->isPlayed() && p->orderIndex == zone.byPlayerOrder) p->serverZoneIndex = zone.byZoneIndex;
}

Player* PlayerController::GetPlayer(int playerOrder) const {
    // An empty seat of a two-seat board has no order of its own (0, like the first seat's).
    for (const auto& p : playerList)
        if (p->isPlayed() && p->orderIndex == playerOrder) return p.get();
    return nullptr;
}

Player* PlayerController::GetNextTurnPlayer(const Player* turnPlayer) const {
    std::vector<TurnRules::SeatTurn> seats;
    seats.reserve(playerList.size());
    for (const auto& p : playerList) seats.push_back({p->isPlayed(), p->isPlayEnd()});
    std::optional<int> after;
    // Without a turn player the search gets no starting seat.
    if (turnPlayer) after = turnPlayer->listIndex;
    const auto next =
        TurnRules::NextTurnSeat(seats, after, static_cast<int>(endPlayerList.size()), roomInfo.playerCount);
    return next ? playerList[static_cast<std::size_t>(*next)].get() : nullptr;
}

void PlayerController::Notify_PlayEnd(Player& player, int& rank) {
    // The rank is taken before the player is added, so it rests on the number of earlier
    // finishers. Storing it in the player is left to the caller.
    rank = TurnRules::RankOnFinish(static_cast<int>(endPlayerList.size()));
    endPlayerList.push_back(&player);
}

void PlayerController::LoadGame_Player(const GameDataFormat& data) {
    // Restores by position, so the seats must already be built in the saved layout.
    for (std::size_t k = 0; k < data.playerList.size() && k < playerList.size(); ++k)
        playerList[k]->PasteData(data.playerList[k]);
    std::vector<Player*> finished;
    for (auto& p : playerList)
        if (p->rank > 0) finished.push_back(p.get());
    // Rebuilds the finishing order so that later ranks continue from it: saved ranks 2, 0, 1 give
    // the third seat, then the first.
    std::stable_sort(finished.begin(), finished.end(),
                     [](const Player* a, const Player* b) { return a->rank < b->rank; });
    endPlayerList = finished;
}

void PlayerController::SetAutoRollPlayers(bool active) {
    for (auto& p : playerList) {
        if (active)
            p->ActiveAutoRoll();
        else
            p->InactiveAutoRoll();
    }
}

// Takes the first token in list order that reaches the goal, sends a token home or is startable.
// An earlier capture therefore wins over a later goal. Failing these, the first token that can
// land is used, and null means there is none.
MarkerCom* PlayerController::GetCulMoveMarker(const Player& player) const {
    BoardManager* board = BoardManager::Instance();
    if (!board) return nullptr;
    MarkerCom* fallback = nullptr;
    for (MarkerCom* m : player.markerList) {
        if (m->isGoalIn()) continue;
        CellCom* landing = board->GetMoveOnCell(m->OnCell(), player);
        if (!landing) continue;
        if (landing->IsGoal()) return m;
        int backHome = 0;
        const bool canLand = landing->CanOnCell(player, backHome);
        if (backHome > 0 || m->isStartable()) return m;
        if (canLand && !fallback) fallback = m;
    }
    return fallback;
}

int PlayerController::PlayedCount() const {
    int n = 0;
    for (const auto& p : playerList)
        if (p->isPlayed()) ++n;
    return n;
}
