#include "engine/IngameManager.h"

#include "board/IDieRandom.h"
#include "board/TurnRules.h"
#include "engine/BoardManager.h"
#include "engine/CellCom.h"
#include "engine/DiceCom.h"
#include "engine/IngamePacketManager.h"
#include "engine/MarkerCom.h"
#include "engine/PlayerController.h"
#include "engine/SaveManager.h"
#include "runtime/Runtime.h"
#include "shell/DebugUtil.h"
#include "shell/Table_Define.h"
#include "shell/Table_IngameColor.h"

using IngameVariables::GameType;
using PlayerState = IngameVariables::PlayerState;

namespace {

// The runtime's generator as the die's random source.
class RuntimeDieRandom : public IDieRandom {
public:
    explicit RuntimeDieRandom(rt::IRandom& random) : m_random(random) {}
    int Range(int minInclusive, int maxExclusive) override {
        return m_random.Range(minInclusive, maxExclusive);
    }
    float Value() override { return m_random.Value(); }

private:
    rt::IRandom& m_random;
};

}  // namespace

void IngameManager::SetRoomInfo(GameType gameType, int playerCount) {
    roomInfo = RoomInfo(gameType, playerCount);
}

void IngameManager::SetPlayers(std::vector<Player> playerList) {
    m_lstPlayers = std::move(playerList);
    m_lstZoneInfoList.clear();
}

// Builds one seat per user, in playerList order. A user without a room record gets a null room
// pointer; if several records carry the same iUid the last one is used, because the search does
// not stop at a match.
void IngameManager::SetPlayers(const std::vector<USER_INFO_RECORD>& playerList,
                               const std::vector<MATCHINGROOM_USER_INFO>& infoList,
                               std::vector<INGAME_USER_ZONE_INFO> zoneInfoList) {
    m_lstPlayers.clear();
    for (const USER_INFO_RECORD& info : playerList) {
        const MATCHINGROOM_USER_INFO* room = nullptr;
        for (const auto& r : infoList)
            if (r.iUid == info.iUid) room = &r;
        m_lstPlayers.emplace_back(info, room);
    }
    m_lstZoneInfoList = std::move(zoneInfoList);
}

std::string_view IngameManager::SceneNameForSeats(int seatCount) {
    if (seatCount == 6) return "Scene_Stage_6player";
    if (seatCount == 5) return "Scene_Stage_5player";
    return "Scene_Stage_4player";
}

// Checks the record before touching any member, so after a failure roomInfo and loadGameData still
// hold what they held before.
bool IngameManager::LoadGame(std::string_view key) {
    auto data = SaveManager::Get().LoadGameData(key);
    if (!data) {
        DebugUtil::Error("Saved game {0} is missing or unreadable", key);
        return false;
    }
    RoomInfo info(data->roomInfo);
    // This flag makes Init skip the handed-over seats and StartGame_Local restore the seats from
    // the record.
    info.loadGame = true;
    roomInfo = info;
    loadGameData = std::move(*data);
    if (rt::Runtime* runtime = rt::Runtime::Current())
        runtime->LoadScene(SceneNameForSeats(info.playerCount));
    return true;
}

void IngameManager::Init() {
    PlayerController& pc = PlayerController::Get();
    playerController = &pc;
    if (rt::Runtime* runtime = rt::Runtime::Current()) diceCom = runtime->FindObjectOfType<DiceCom>();
    if (roomInfo) pc.roomInfo = *roomInfo;
    if (!roomInfo || !roomInfo->loadGame) {
        pc.AddPlayers(m_lstPlayers);
        if (!isLocalPlay()) pc.SetZoneIndex(m_lstZoneInfoList);
    }
    pc.Init();
    // A continued game shows its players' names from the first frame; the rest of its record
    // is restored when it starts.
    if (roomInfo && roomInfo->loadGame && loadGameData)
        for (std::size_t k = 0; k < loadGameData->playerList.size() && k < pc.playerList.size(); ++k)
            if (!loadGameData->playerList[k].name.empty())
                pc.playerList[k]->name = loadGameData->playerList[k].name;
    if (m_autoPlayAllSeats)
        for (auto& p : pc.playerList) p->isAI = p->isPlayed();
}

void IngameManager::StartGame() {
    if (isLocalPlay()) {
        StartGame_Local();
    } else {
        // Online matches talk to the server through the event queue unless a test put its own link.
        if (!m_serverLink) m_serverLink = &IngamePacketManager::Get();
        m_serverLink->StartGame_Server();
    }
}

// Picks the first seat and leaves the start itself to ChangeTurn. A saved game resumes with the
// seat whose userId matches ownTurnUserId, provided it is played and not finished.
void IngameManager::StartGame_Local() {
    PlayerController& pc = PlayerController::Get();
    nextTurnPlayer = nullptr;
    if (roomInfo && roomInfo->loadGame && loadGameData) {
        pc.LoadGame_Player(*loadGameData);
        for (auto& p : pc.playerList) {
            if (p->isPlayed() && p->userId == loadGameData->ownTurnUserId && !p->isPlayEnd()) {
                nextTurnPlayer = p.get();
                break;
            }
        }
        // A record whose first seat is gone or finished still continues, from the first seat.
        if (!nextTurnPlayer) nextTurnPlayer = pc.GetNextTurnPlayer(nullptr);
    } else {
        nextTurnPlayer = pc.GetNextTurnPlayer(nullptr);
    }
    ChangeTurn();
}

// Starts a roll for the turn seat. With force the checks on who may tap are skipped, but the seat
// still has to be rollable. Local play draws the value here; online a request goes out and the
// value comes back through SetDiceValue_ToServer.
void IngameManager::RollingDice(bool force) {
    if (!roomInfo) return;
    if (!isLocalPlay()) {
        if (!ownTurnPlayer || !ownTurnPlayer->isRollable()) return;
        // Online a tap rolls only for the user's own seat; the server rolls for the others.
        if (!force && ownTurnPlayer != PlayerController::Get().Me()) return;
        ownTurnPlayer->ChangeState(PlayerState::RollDice);
        if (m_serverLink) m_serverLink->RequestDiceRoll(1);
        return;
    }
    if (!force) {
        if (!ownTurnPlayer) return;
        // A tap never rolls for a computer.
        if (roomInfo->type == GameType::AI && ownTurnPlayer->userId != m_myUserId) return;
    }
    if (!ownTurnPlayer || !ownTurnPlayer->isRollable()) return;
    diceValue = GetDiceValue();
    // The count runs across the rolls of one turn. An extra roll keeps it, because SetNextPlayer
    // then skips TurnOver, which is where it goes back to 0.
    diceMaxCount = TurnRules::CountSix(diceMaxCount, diceValue);
    ownTurnPlayer->ChangeState(PlayerState::RollDice);
    Player& roller = *ownTurnPlayer;
    const int value = diceValue;
    Notify([&](IIngameObserver& o) { o.OnDiceRolled(roller, value); });
    if (diceCom) {
        diceCom->SetDiceValue(diceValue);
    } else {
        RollingEnd();  // no die on screen: the roll counts at once
    }
}

// Draws the value from the seat's startable token count, its dice weight and the two ratio fields.
// Without a runtime, a generator or a turn seat the result is 1.
int IngameManager::GetDiceValue() {
    rt::Runtime* runtime = rt::Runtime::Current();
    rt::IRandom* random = runtime ? runtime->Random() : nullptr;
    if (!random || !ownTurnPlayer) return 1;
    Player& p = *ownTurnPlayer;
    RuntimeDieRandom source(*random);
    const TurnRules::DieDraw draw = TurnRules::DrawDie(p.GetStartableMarkerCount(), p.DiceWeight(), source,
                                                       {defaultDiceRatio, increaseStartRatioPercent});
    if (draw.weightGrows) p.IncreaseDiceWeight();
    return draw.value;
}

void IngameManager::RollingEnd() {
    if (!isLocalPlay()) {
        if (ownTurnPlayer) ownTurnPlayer->ChangeState(PlayerState::RollEnd);
        if (m_serverLink) m_serverLink->RollingEnd_Server();
        return;
    }
    if (!ownTurnPlayer) return;
    ownTurnPlayer->ChangeState(PlayerState::RollEnd);
    if (!TurnRules::IsThirdSix(diceMaxCount)) {
        CheckMarker();
        return;
    }
    // TurnOver returns early unless the seat has ended its move or the game. Without this change
    // nextTurnPlayer would still be the same seat, and NotifyChangeTurn would give it another
    // turn.
    ownTurnPlayer->ChangeState(PlayerState::MoveEnd);
    Player& turn = *ownTurnPlayer;
    Present([&](IIngamePresenter& o) { o.ShowTurnNotice(turn, TurnNotice::ThreeSixes); });
    TurnOver();
    NotifyChangeTurn();
}

// Collects the indexes of the movable tokens and the first startable one, and lets DecideRoll pick
// the action. If tokens 1 and 2 are movable and 3 is merely startable, movable holds 1 and 2 and
// firstYard is 3; with none startable firstYard stays -1.
void IngameManager::CheckMarker() {
    Player* p = ownTurnPlayer;
    if (!p) return;
    std::vector<int> movable;
    int firstYard = -1;
    for (std::size_t k = 0; k < p->markerList.size(); ++k) {
        const MarkerCom* m = p->markerList[k];
        if (m->isMovable()) movable.push_back(static_cast<int>(k));
        if (firstYard < 0 && m->isStartable()) firstYard = static_cast<int>(k);
    }
    const TurnRules::RollDecision decision = TurnRules::DecideRoll(movable, firstYard, diceValue);
    switch (decision.action) {
        case TurnRules::RollAction::AutoMove:
            p->ChangeState(PlayerState::Movable);
            MoveMarker(p->markerList[static_cast<std::size_t>(decision.token)]);
            return;
        case TurnRules::RollAction::Choose:
            p->ChangeState(PlayerState::Movable);
            return;
        case TurnRules::RollAction::Pass:
            break;
    }
    p->ChangeState(PlayerState::MoveEnd);
    Present([&](IIngamePresenter& o) { o.ShowTurnNotice(*p, TurnNotice::NoMove); });
    TurnOver();
    NotifyChangeTurn();
}

// Refuses a move while the die is still rolling. Without a die component there is no animation to
// wait for, and the first two conditions decide.
bool IngameManager::CheckMovable(const Player& player) const {
    return &player == ownTurnPlayer && player.isMovable() && !(diceCom && diceCom->RollAniPlaying());
}

void IngameManager::MoveMarker(MarkerCom* marker) {
    if (marker) marker->OnClick();
}

void IngameManager::PlayerMoveStart(Player& player, MarkerCom*) {
    if (isLocalPlay()) player.ChangeState(PlayerState::Moving);
}

void IngameManager::PlayerMoveEnd(Player& player, bool isGoalIn, bool opponentBackHome) {
    if (isLocalPlay()) SetNextPlayer(player, isGoalIn, opponentBackHome);
    // Another token may still be travelling, for example one sent back home. The turn then stays
    // put, and a later call that finds no moving token changes it.
    for (const auto& p : PlayerController::Get().playerList)
        if (p->HasMovingMarker()) return;
    NotifyChangeTurn();
}

bool IngameManager::ExtraTurnEarned(const Player& player, bool isGoalIn, bool opponentBackHome) const {
    return TurnRules::ExtraRollFor(isGoalIn, opponentBackHome, diceValue, player.isPlayEnd()) !=
           TurnRules::ExtraRoll::None;
}

void IngameManager::SetNextPlayer(Player& player, bool isGoalIn, bool opponentBackHome) {
    // A finished seat keeps PlayEnd, which TurnOver accepts as well as MoveEnd.
    if (!player.isPlayEnd()) player.ChangeState(PlayerState::MoveEnd);
    // A token of another seat ending its move must not change who plays next.
    if (&player != ownTurnPlayer) return;
    if (ExtraTurnEarned(player, isGoalIn, opponentBackHome)) {
        nextTurnPlayer = ownTurnPlayer;
        Present([&](IIngamePresenter& o) { o.ShowTurnNotice(player, TurnNotice::ExtraRoll); });
    } else {
        TurnOver();
    }
}

// Closes the turn and names its successor; the switch itself waits for ChangeTurn. Online just the
// count is reset, since the server names the next seat through SetTurnPlayer_ToServer.
void IngameManager::TurnOver() {
    if (!ownTurnPlayer || !(ownTurnPlayer->isMoveEnd() || ownTurnPlayer->isPlayEnd())) return;
    diceMaxCount = 0;
    if (isLocalPlay()) nextTurnPlayer = PlayerController::Get().GetNextTurnPlayer(ownTurnPlayer);
}

void IngameManager::NotifyChangeTurn() {
    if (isLocalPlay()) {
        ChangeTurn_Local();
    } else if (m_serverLink) {
        m_serverLink->ChangeTurn_Server();
    }
}

void IngameManager::ChangeTurn_Local() {
    PlayerController& pc = PlayerController::Get();
    if (roomInfo && roomInfo->type == GameType::AI && ownTurnPlayer && ownTurnPlayer == pc.Me() &&
        ownTurnPlayer->isPlayEnd()) {
        // The user has finished: the result goes to the server now and the computers stop.
        MatchOver(true);
        return;
    }
    ChangeTurn();
}

// Switches the turn. The old seat is told that it lost the turn before the new one is set, also
// when both are the same seat after an extra roll. A null nextTurnPlayer means that nobody is left
// to play and ends the match.
void IngameManager::ChangeTurn() {
    if (ownTurnPlayer) ownTurnPlayer->Notify_TurnState(false);
    ownTurnPlayer = nextTurnPlayer;
    if (ownTurnPlayer) {
        Player& turn = *ownTurnPlayer;
        turn.ChangeState(PlayerState::Rollable);
        Notify([&](IIngameObserver& o) { o.OnTurnStarted(turn); });
        turn.Notify_TurnState(true);
        if (diceCom) {
            diceCom->SetColor(turn.color);
            BoardManager* board = BoardManager::Instance();
            // Boards with more than four areas leave the die where it is; smaller ones, or no
            // board at all, move it.
            if (!board || board->Topology().AreaCount() <= 4) diceCom->ChangePosition();
        }
        const int area = turn.ownArea;
        Present([area](IIngamePresenter& o) { o.Notify_TurnArea(area); });
        return;
    }
    MatchOver(roomInfo && roomInfo->type == GameType::AI);
}

void IngameManager::MatchOver(bool reportToServer) {
    Notify([](IIngameObserver& o) { o.OnMatchOver(); });
    if (reportToServer)
        Present([](IIngamePresenter& o) { o.SendAIResultToServer(); });
    else
        Present([](IIngamePresenter& o) { o.ShowResultPopup(); });
}

// Works out the answer without changing any state. Outside the Moving state nextTurnPlayer is
// returned as it stands; during a move SetNextPlayer has not run yet, so its outcome is computed
// from the landing cell.
Player* IngameManager::PredictNextTurnPlayer() const {
    Player* turn = ownTurnPlayer;
    if (!turn || turn->State() != PlayerState::Moving) return nextTurnPlayer;
    const MarkerCom* mover = nullptr;
    for (const MarkerCom* m : turn->markerList)
        if (m->isMoving() && !m->IsBackHome()) mover = m;
    const CellCom* landing = mover ? mover->MoveEndCell() : nullptr;
    if (!landing) return nextTurnPlayer;
    const bool goal = landing->IsGoal();
    const bool capture = isLocalPlay() && landing->HasBackHomeMarker(turn->ownArea);
    // The moving token is not in goalInMarkerCount yet, hence the added 1: a seat with a count of
    // 3 is tested with 4.
    const bool finishes = goal && TurnRules::FinishesSeat(turn->goalInMarkerCount + 1);
    if (TurnRules::ExtraRollFor(goal, capture, diceValue, finishes) != TurnRules::ExtraRoll::None)
        return turn;
    const PlayerController& pc = PlayerController::Get();
    const int finishedAfter = static_cast<int>(pc.endPlayerList.size()) + (finishes ? 1 : 0);
    if (TurnRules::MatchOver(finishedAfter, pc.roomInfo.playerCount)) return nullptr;
    return pc.GetNextTurnPlayer(turn);
}

// Puts the seat's zone in the tens and the token's index in the units: zone 2, token 3 gives 23. A
// token without an owner counts as zone 0.
int IngameManager::GetServerMarkerIndex(const MarkerCom& marker) const {
    const Player* owner = marker.OwnPlayer();
    return marker.MarkerIndex() + 10 * (owner ? owner->serverZoneIndex : 0);
}

// Undoes GetServerMarkerIndex: 23 splits into zone 2 and index 3. Without a matching seat or token
// the result is null.
MarkerCom* IngameManager::GetClientMarker(int serverMarkerIndex) const {
    const int zone = serverMarkerIndex / 10, index = serverMarkerIndex % 10;
    for (const auto& p : PlayerController::Get().playerList) {
        if (p->serverZoneIndex != zone) continue;
        for (MarkerCom* m : p->markerList)
            if (m->MarkerIndex() == index) return m;
    }
    return nullptr;
}

// Numbers below 100 stand for the token's own spawn cell. Others split by hundreds: 312 looks up
// key 3 in areaMap and asks that area for cell 12. An unmapped key or a missing board gives null.
CellCom* IngameManager::GetClientCell(int serverCellIndex, const MarkerCom* marker) const {
    if (serverCellIndex < 100) return marker ? marker->SpawnCell() : nullptr;
    BoardManager* board = BoardManager::Instance();
    if (!board) return nullptr;
    auto it = board->areaMap.find(serverCellIndex / 100);
    if (it == board->areaMap.end()) return nullptr;
    return board->GetCell(it->second, serverCellIndex % 100, marker);
}

void IngameManager::SetDiceValue_ToServer(int value) {
    diceValue = value;
    if (ownTurnPlayer) {
        Player& roller = *ownTurnPlayer;
        Notify([&](IIngameObserver& o) { o.OnDiceRolled(roller, value); });
    }
    if (diceCom) diceCom->SetDiceValue(value);
    // Zero stops the countdown, because UpdateTimer returns at once when no time is left.
    SetWaitSec(0);
}

void IngameManager::SetWaitSec(float waitSec) {
    totalWaitSec_server = waitSec;
    waitSec_server = waitSec;
    if (Player* turn = ownTurnPlayer) Present([turn](IIngamePresenter& o) { o.SetTimeProgress(*turn, 1.f); });
}

void IngameManager::SetTurnPlayer_ToServer(int orderId) {
    nextTurnPlayer = PlayerController::Get().GetPlayer(orderId);
    if (Player* turn = ownTurnPlayer) Present([turn](IIngamePresenter& o) { o.SetTimeProgress(*turn, 1.f); });
    ChangeTurn();
}

void IngameManager::GameOver_Server() {
    if (ownTurnPlayer) ownTurnPlayer->Notify_TurnState(false);
    // Both pointers are cleared before MatchOver, so GameEnd is already true when the observers
    // hear of it.
    ownTurnPlayer = nextTurnPlayer = nullptr;
    SetWaitSec(0);
    MatchOver(false);
}

void IngameManager::UpdateTimer(float deltaTime) {
    if (isLocalPlay() || waitSec_server <= 0) return;
    waitSec_server -= deltaTime;
    // Runs once per wait: the time is set to 0 below, and the check at the top then returns.
    if (waitSec_server <= 0) {
        Player* turn = ownTurnPlayer;
        const PlayerController& pc = PlayerController::Get();
        if (turn && turn == pc.Me() && m_serverLink) {
            if (turn->isRollable())
                m_serverLink->RequestDiceRoll(0);
            else if (turn->isMovable())
                m_serverLink->SelectMarker(0);
        }
        waitSec_server = 0;
    }
    if (Player* turn = ownTurnPlayer) {
        // With 10 seconds in total and 2.5 left the presenters get 0.25. Checking the total avoids
        // a division by zero.
        const float value =
            totalWaitSec_server > 0 ? std::max(0.f, waitSec_server) / totalWaitSec_server : 0.f;
        Present([turn, value](IIngamePresenter& o) { o.SetTimeProgress(*turn, value); });
    }
}

// Null and repeated entries are ignored, so one observer hears an event once. The list holds plain
// pointers, so an observer has to leave before it is destroyed.
void IngameManager::AddObserver(IIngameObserver* observer) {
    if (observer && std::find(m_observers.begin(), m_observers.end(), observer) == m_observers.end())
        m_observers.push_back(observer);
}

// May be called from inside a notification: CallEach walks a copy and skips entries that have left
// the list.
void IngameManager::RemoveObserver(IIngameObserver* observer) {
    std::erase(m_observers, observer);
}

void IngameManager::AddPresenter(IIngamePresenter* presenter) {
    if (presenter && std::find(m_presenters.begin(), m_presenters.end(), presenter) == m_presenters.end())
        m_presenters.push_back(presenter);
}

void IngameManager::RemovePresenter(IIngamePresenter* presenter) {
    std::erase(m_presenters, presenter);
}

// Table times are divided by 1000 for the token's fields, so 350 becomes 0.35. Without a table the
// token is left unchanged.
void IngameManager::ReadMarkerTimes(MarkerCom& marker) {
    const Table_Define* table = Table_Define::Get();
    if (!table) return;
    // A time the table does not hold keeps the token's default rather than becoming 0.
    auto read = [&](std::string_view key, float& field) {
        const int ms = table->GetValue(key);
        if (ms > 0) field = static_cast<float>(ms) / 1000.f;
    };
    read("Marker_StartAniTime", marker.startAniTime);
    read("Marker_AttackAniTime", marker.backHomeAniTime);
    read("Marker_TotalAniTime", marker.moveTotalAniTimeLimit);
    read("Marker_AniTime", marker.moveAniTime);
}

std::optional<rt::Color> IngameManager::DiceColor(int colorSetIndex) {
    const Table_IngameColor* table = Table_IngameColor::Get();
    const auto* set = table ? table->GetColorSet(colorSetIndex) : nullptr;
    if (!set) return std::nullopt;
    return set->dice;
}

std::optional<rt::Color> IngameManager::AreaColor(int colorSetIndex, std::string_view widgetName) {
    const Table_IngameColor* table = Table_IngameColor::Get();
    const auto* set = table ? table->GetColorSet(colorSetIndex) : nullptr;
    if (!set) return std::nullopt;
    return set->GetColor(widgetName);
}
