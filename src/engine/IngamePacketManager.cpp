#include "engine/IngamePacketManager.h"

#include <string>
#include <utility>

#include "board/TurnRules.h"
#include "engine/BoardArea.h"
#include "engine/BoardManager.h"
#include "engine/CellCom.h"
#include "engine/DiceCom.h"
#include "engine/IngameManager.h"
#include "engine/MarkerCom.h"
#include "engine/Player.h"
#include "engine/PlayerController.h"
#include "network/Channel_Receiver.h"
#include "network/Channel_Sender.h"
#include "runtime/Routine.h"
#include "shell/DebugUtil.h"
#include "shell/MainUserDataInfo.h"

using PlayerState = IngameVariables::PlayerState;

namespace {

// A seat's state in the rejoin record.
constexpr int RejoinSeatFinished = 1;
constexpr int RejoinSeatGivenUp = 2;

// A roll the server made on its own is shown after a pause, so that it reads as the server's.
rt::Routine ShowServerRoll(float waitSec, int eye) {
    co_await rt::Seconds{waitSec};
    // The match may have been left during the pause, so it is looked up afresh after the wait.
    if (IngameManager::Exists()) IngameManager::Get().SetDiceValue_ToServer(eye);
}

bool IsMine(const Player* seat) {
    return seat && PlayerController::Exists() && seat == PlayerController::Get().Me();
}

Player* Seat(int playerOrder) {
    return PlayerController::Exists() ? PlayerController::Get().GetPlayer(playerOrder) : nullptr;
}

// The landing cell is one of the six cells that follow the token's cell on its owner's path.
bool WithinReach(const MarkerCom& marker, const CellCom* landing) {
    const Player* owner = marker.OwnPlayer();
    const CellCom* cell = marker.OnCell();
    if (!owner || !cell || !landing) return false;
    // A token leaves its yard onto its own start cell.
    if (cell == marker.SpawnCell()) {
        const BoardManager* board = BoardManager::Instance();
        const BoardArea* area = board ? board->Area(owner->ownArea) : nullptr;
        return area && area->startCell == landing;
    }
    // The cell advances before it is compared, so a landing three cells on is found in the third
    // pass. The walk also stops where the path ends.
    for (int step = 0; step < IngameVariables::DiceMaxValue && cell; ++step) {
        cell = cell->GetNextCell(*owner);
        if (cell == landing) return true;
    }
    return false;
}

}  // namespace

IngamePacketManager::IngamePacketManager() {
    if (Channel_Receiver* receiver = Channel_Receiver::Get()) {
        receiver->AddHandler(static_cast<IChannelMatchHandler*>(this));
        m_registered = true;
    }
    if (Channel_Sender* sender = Channel_Sender::Get()) {
        // The hooks look the manager up when called instead of keeping this, so a call after its
        // end does nothing.
        sender->m_sources.afterTurnNextSent = [] {
            if (IngamePacketManager::Exists()) IngamePacketManager::Get().UpdateUnlock();
        };
        sender->m_sources.beforeRoomPlayInfoAll = [] {
            if (IngamePacketManager::Exists()) IngamePacketManager::Get().IgnorePacket();
        };
    }
}

IngamePacketManager::~IngamePacketManager() {
    if (!m_registered) return;
    if (Channel_Receiver* receiver = Channel_Receiver::Get())
        receiver->RemoveHandler(static_cast<IChannelMatchHandler*>(this));
    if (Channel_Sender* sender = Channel_Sender::Get()) {
        sender->m_sources.afterTurnNextSent = nullptr;
        sender->m_sources.beforeRoomPlayInfoAll = nullptr;
    }
}

// While isIgnore is set an event is dropped, not held back for later.
void IngamePacketManager::Enqueue(IngameEvent event) {
    if (isIgnore) return;
    eventQueue.push_back(std::move(event));
}

void IngamePacketManager::ClearQueue() {
    eventQueue.clear();
    ingameEvent.reset();
    isLock = false;
    m_turn = {};
    m_myOffer.clear();
    m_ranThisFrame = false;
}

void IngamePacketManager::RejoinRefused() {
    UnignorePacket();
    playInfoPkt.reset();
    if (MainUserDataInfo* user = MainUserDataInfo::Get()) user->ClearRejoinInfo();
}

// Runs one event without looking at isLock, which ChangeTurn_Server relies on. The event leaves
// the queue before it runs, so a nested call picks the one behind it.
void IngamePacketManager::ExecuteNextEvent() {
    if (eventQueue.empty()) return;
    IngameEvent event = std::move(eventQueue.front());
    eventQueue.pop_front();
    Execute(event);
}

void IngamePacketManager::UpdateQueue() {
    // What follows an event run at a move's end waits a frame, so each shows on its own.
    if (std::exchange(m_ranThisFrame, false)) return;
    while (!isLock && !eventQueue.empty()) ExecuteNextEvent();
}

void IngamePacketManager::Execute(const IngameEvent& event) {
    ingameEvent = event;
    if (!IngameManager::Exists() || !PlayerController::Exists()) {
        DebugUtil::Warning("A match event arrived without a match; dropped");
        return;
    }
    std::visit([this](const auto& e) { Run(e); }, event);
}

// --- the events -----------------------------------------------------------------------------

void IngamePacketManager::Run(const GameTurnDiceReadyEvent& e) {
    IngameManager& im = IngameManager::Get();
    Player* seat = Seat(e.byPlayerOrder);
    if (e.byPlayerOrder != m_turn.seat) m_turn.sixes = 0;
    // The seat whose turn just finished is called again: it earned another roll.
    if (seat && e.byPlayerOrder == m_turn.lastFinished)
        im.Present([seat](IIngamePresenter& o) { o.ShowTurnNotice(*seat, TurnNotice::ExtraRoll); });
    m_turn.seat = e.byPlayerOrder;
    // A finish event for seat 2 stores 2 here, and a ready event for seat 2 then shows the
    // extra-roll notice. Setting -1 forgets it, so the notice needs a new finish event.
    m_turn.lastFinished = -1;
    if (IsMine(seat)) {
        if (Channel_Sender* sender = Channel_Sender::Get()) sender->GAME_GAUGE_ACTION(e.byWaitSec);
        const int price = e.chancePrice;
        im.Present([seat, price](IIngamePresenter& o) { o.ShowChancePrice(*seat, price); });
    }
    im.SetWaitSec(e.byWaitSec);
    im.SetTurnPlayer_ToServer(e.byPlayerOrder);
}

void IngamePacketManager::Run(const GameDiceResultEvent& e) {
    UpdateLock();
    m_turn.sixes = TurnRules::CountSix(m_turn.sixes, e.byDiceEye);
    // Rolled without offered means that no choice and no move has followed yet; the turn-finish
    // handler reads the pair.
    m_turn.rolled = true;
    m_turn.offered = false;
    IngameManager& im = IngameManager::Get();
    // The user's own tap has already set RollDice in IngameManager::RollingDice, so this covers
    // the seats whose rolls were not asked for here.
    if (Player* turn = im.TurnPlayer(); turn && turn->isRollable()) turn->ChangeState(PlayerState::RollDice);
    if (e.isServerProc != 0) {
        if (Player* turn = im.TurnPlayer())
            im.Present([turn](IIngamePresenter& o) { o.ShowTurnNotice(*turn, TurnNotice::ServerRoll); });
        // The board hosts the delayed routine, which sets the value itself, hence the return.
        // Without a board the value is set at once below.
        if (BoardManager* board = BoardManager::Instance()) {
            board->StartRoutine(ShowServerRoll(waitDiceRollingSec, e.byDiceEye));
            return;
        }
    }
    im.SetDiceValue_ToServer(e.byDiceEye);
    if (!im.diceCom) im.RollingEnd();  // no die on screen: the value counts at once
}

void IngamePacketManager::Run(const GameSelectMarkerEvent& e) {
    IngameManager& im = IngameManager::Get();
    Player* seat = Seat(e.byPlayerOrder);
    m_turn.offered = true;
    if (!seat) return;
    seat->ChangeState(PlayerState::Movable);
    std::vector<MARKER_INFO> kept;
    for (const MARKER_INFO& m : e.lstMarkers)
        if (m.enableSelect == 1) kept.push_back(m);
    if (!IsMine(seat)) {
        seat->ShowSelectAni(kept);
        UpdateUnlock();
        return;
    }
    m_myOffer = kept;
    if (Channel_Sender* sender = Channel_Sender::Get()) sender->GAME_GAUGE_ACTION(e.byWaitSec);
    im.SetWaitSec(e.byWaitSec);
    MarkerCom* movable = nullptr;
    const int movableCount = seat->GetMovableMarkerCount(movable);
    if (kept.size() == 1 || (movableCount == 0 && !kept.empty())) {
        SelectMarker(kept.front().byMarkerIndex);
        return;
    }
    seat->ShowSelectAni(kept);
}

void IngamePacketManager::Run(const GameSelectMarkerErrEvent& e) {
    // The choice was refused: the same tokens may be chosen again until the timer runs out.
    DebugUtil::Log(DebugUtil::RECV, "SC_GAME_SELECT_MARKER_ERR : {0}", e.eErrorCode);
    Player* me = PlayerController::Get().Me();
    if (!me || !me->isMovable() || m_myOffer.empty()) return;
    me->ShowSelectAni(m_myOffer);
}

void IngamePacketManager::Run(const GameMarkerMoveEvent& e) {
    UpdateLock();
    m_turn.offered = true;
    m_myOffer.clear();
    IngameManager& im = IngameManager::Get();
    if (Player* turn = im.TurnPlayer()) {
        turn->ChangeState(PlayerState::Moving);
        turn->DisableSelect();
        if (e.isServerProc != 0)
            im.Present([turn](IIngamePresenter& o) { o.ShowTurnNotice(*turn, TurnNotice::ServerMove); });
    }
    MarkerCom* marker = im.GetClientMarker(e.byMarkerIndex);
    CellCom* landing = marker ? im.GetClientCell(e.sMapPosMove, marker) : nullptr;
    if (!marker || !landing) {
        DebugUtil::Error("Marker move for an unknown token {0} or cell {1}", e.byMarkerIndex, e.sMapPosMove);
        UpdateUnlock();
        return;
    }
    if (!WithinReach(*marker, landing))
        DebugUtil::Error("strange value !!!!!!!!!!!!! start cell index : {0}, end cell index : {1}",
                         e.sMapPosStart, e.sMapPosMove);
    std::vector<int> catchList;
    for (const CATCH_MARKER_INFO& c : e.lstCatchMarkers) catchList.push_back(c.byMarkerIndex);
    marker->SetMoveEndCell(landing, std::move(catchList));
    marker->MoveStart();
    im.SetWaitSec(0);
}

void IngamePacketManager::Run(const GameWaitPointEvent& e) {
    if (Player* seat = Seat(e.byPlayerOrder)) {
        const int points = e.byRemainPoint;
        IngameManager::Get().Present([seat, points](IIngamePresenter& o) { o.SetWaitPoint(*seat, points); });
    }
}

void IngamePacketManager::Run(const GameTurnFinishEvent& e) {
    Player* seat = Seat(e.byPlayerOrder);
    // A roll with no offer and no move means that the seat could not play. Either the third six or
    // the lack of a possible move explains it, and m_turn.sixes tells which.
    const bool unplayed = m_turn.rolled && !m_turn.offered;
    const bool thirdSix = TurnRules::IsThirdSix(m_turn.sixes);
    m_turn.rolled = false;
    m_turn.lastFinished = e.byPlayerOrder;
    if (!seat) {
        UpdateUnlock();
        return;
    }
    if (unplayed) {
        const TurnNotice notice = thirdSix ? TurnNotice::ThreeSixes : TurnNotice::NoMove;
        IngameManager::Get().Present(
            [seat, notice](IIngamePresenter& o) { o.ShowTurnNotice(*seat, notice); });
    }
    // The code is stored on the seat because SetTurnFinish reads it from there and sends it back
    // to the server.
    seat->networkCheckCode = e.iCheckCode;
    SetTurnFinish(*seat);
}

void IngamePacketManager::Run(const GamePlayerGiveUpEvent& e) {
    if (Player* seat = Seat(e.byPlayerOrder)) {
        seat->ChangeState(PlayerState::GiveUp);
        IngameManager::Get().Present(
            [seat](IIngamePresenter& o) { o.ShowTurnNotice(*seat, TurnNotice::GiveUp); });
    }
}

void IngamePacketManager::Run(const GamePlayerFinishEvent& e) {
    if (Player* seat = Seat(e.byPlayerOrder)) {
        // Finish data goes in before the PlayEnd state, so whatever reacts to the state can read
        // it.
        seat->SetFinishData(e);
        seat->ChangeState(PlayerState::PlayEnd);
        IngameManager::Get().Present([seat, &e](IIngamePresenter& o) { o.OnSeatFinished(*seat, e); });
    }
    UpdateUnlock();
}

void IngamePacketManager::Run(const GameOverEvent&) {
    UpdateLock();
    IngameManager::Get().GameOver_Server();
}

void IngamePacketManager::SetTurnFinish(const Player& seat) {
    if (Channel_Sender* sender = Channel_Sender::Get())
        sender->GAME_TURN_NEXT(static_cast<std::uint8_t>(seat.orderIndex), seat.networkCheckCode);
    UpdateUnlock();
}

// --- the engine's link ------------------------------------------------------------------------

void IngamePacketManager::StartGame_Server() {
    m_turn = {};
    if (Channel_Sender* sender = Channel_Sender::Get()) sender->GAME_LOAD_FIN();
    MainUserDataInfo* user = MainUserDataInfo::Get();
    if (user && user->isRejoin()) ApplyRejoin();
    // Dropped even when no rejoin took place, so a later start cannot apply an old record.
    playInfoPkt.reset();
    if (user) user->ClearRejoinInfo();
    UpdateUnlock();
}

void IngamePacketManager::ApplyRejoin() {
    if (!playInfoPkt) return;
    IngameManager& im = IngameManager::Get();
    for (const ROOM_MARKER_INFO& info : playInfoPkt->lstMarkerInfo) {
        MarkerCom* marker = im.GetClientMarker(info.byMarkerIndex);
        if (!marker) continue;
        if (CellCom* cell = im.GetClientCell(info.sMapPos, marker)) marker->SetOnCell(cell);
        if (marker->isGoalIn())
            if (Player* owner = marker->OwnPlayer()) ++owner->goalInMarkerCount;
    }
    // The record names no ranks: seats already home are ranked in the order the record lists
    // them, which is exact while at most one has finished.
    int finished = 0;
    for (const ROOM_PLAYER_INFO& info : playInfoPkt->lstPlayerInfo) {
        Player* seat = Seat(info.byPlayerOrder);
        if (!seat) continue;
        const int points = info.byTimeOverPoint;
        im.Present([seat, points](IIngamePresenter& o) { o.SetWaitPoint(*seat, points); });
        if (info.byPlayerState == RejoinSeatGivenUp) seat->ChangeState(PlayerState::GiveUp);
        if (info.byPlayerState == RejoinSeatFinished) {
            SC_GAME_PLAYER_FINISH placed;
            placed.byPlayerOrder = info.byPlayerOrder;
            placed.byRankOrder = static_cast<std::uint8_t>(++finished);
            const GamePlayerFinishEvent result(placed);
            seat->SetFinishData(result);
            seat->ChangeState(PlayerState::PlayEnd);
            im.Present([seat, &result](IIngamePresenter& o) { o.OnSeatFinished(*seat, result); });
        }
    }
    const bool autoRoll = playInfoPkt->byAutoRoll != 0;
    im.Present([autoRoll](IIngamePresenter& o) { o.SetAutoRoll(autoRoll); });
}

void IngamePacketManager::RequestDiceRoll(int byDiceGague) {
    if (Channel_Sender* sender = Channel_Sender::Get())
        sender->GAME_DICE_ROLL(static_cast<std::uint8_t>(byDiceGague));
}

// Online no local rule runs after a roll; the server's next event decides how the turn goes on.
void IngamePacketManager::RollingEnd_Server() {
    UpdateUnlock();
}

// The index is in server numbering, so an event's byMarkerIndex can be passed on unchanged. The
// selection is switched off here also when the choice was made by a time-out.
void IngamePacketManager::SelectMarker(int serverMarkerIndex) {
    if (PlayerController::Exists())
        if (Player* me = PlayerController::Get().Me()) me->DisableSelect();
    UpdateUnlock();
    if (Channel_Sender* sender = Channel_Sender::Get())
        sender->GAME_SELECT_MARKER(static_cast<std::uint8_t>(serverMarkerIndex));
}

void IngamePacketManager::ChangeTurn_Server() {
    ExecuteNextEvent();
    m_ranThisFrame = true;
}
