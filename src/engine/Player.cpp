#include "engine/Player.h"

#include "board/TurnRules.h"
#include "engine/BoardManager.h"
#include "engine/DiceCom.h"
#include "engine/IngameManager.h"
#include "engine/MarkerCom.h"
#include "engine/PlayerController.h"
#include "engine/PlayerData.h"
#include "protocol/ChannelRecords.h"
#include "shell/DebugUtil.h"

Player::Player(const USER_INFO_RECORD& info, const MATCHINGROOM_USER_INFO* gameInfo)
    : userId(info.iUid),
      name(info.szNickname),
      nationCode(info.szNationCode),
      picUrl(info.szPicUrl),
      avatarIcon(info.bAvatarIcon),
      level(info.iLevel),
      gameMoney(info.iGameMoney),
      cash(info.iCash),
      winCount(info.iWinCount),
      loseCount(info.iLoseCount),
      winCountAi(info.iWinCountAi),
      loseCountAi(info.iLoseCountAi) {
    // Without a room record the order stays 0.
    if (gameInfo) orderIndex = gameInfo->byPlayerOrder;
}

void Player::SetListIndex(int index, int newColorIndex) {
    listIndex = index;
    colorIndex = newColorIndex;
    // Areas count from 1 and list positions from 0, so index 2 owns area 3.
    ownArea = index + 1;
    if (auto c = IngameManager::DiceColor(newColorIndex)) color = *c;
}

void Player::ChangeState(PlayerState newState) {
    // Stored before the effects below, so whatever they call already sees the new state. Entering
    // the same state again repeats its effects, which PasteData uses.
    state = newState;
    const bool local = IngameManager::Get().isLocalPlay();
    BoardManager* board = BoardManager::Instance();
    switch (state) {
        case PlayerState::Movable:
            // Online the tokens are not told here; ShowSelectAni chooses the selectable ones from
            // a list instead.
            if (local)
                for (MarkerCom* m : markerList) m->Notify_Movable();
            break;
        case PlayerState::Moving:
            for (MarkerCom* m : markerList) m->StopAnimation();
            if (local) DisableSelect();
            break;
        case PlayerState::PlayEnd:
            // The rank has to be set before PlayEnd is entered: with rank 0 the area shows none
            // and the tokens stay selectable as they were.
            if (rank != 0) {
                if (board)
                    if (BoardArea* area = board->Area(ownArea)) area->SetRank(rank);
                DisableSelect();
            }
            break;
        case PlayerState::GiveUp:
            if (board) board->PlayerEscape(*this);
            DisableSelect();
            break;
        default:
            break;
    }
}

void Player::DisableSelect() {
    for (MarkerCom* m : markerList) m->SetSelectable(false);
}

void Player::ShowSelectAni(const std::vector<MARKER_INFO>& markerInfoList) {
    IngameManager& im = IngameManager::Get();
    for (MarkerCom* m : markerList) {
        // Compared by the server's number for the token, not by its place in markerList. Tokens
        // that are not listed are switched off, so an empty list disables them all.
        const int serverIndex = im.GetServerMarkerIndex(*m);
        bool listed = false;
        for (const MARKER_INFO& info : markerInfoList) listed = listed || info.byMarkerIndex == serverIndex;
        m->SetSelectable(listed);
    }
}

// With several movable tokens the last one is handed back, so the pointer is the one possible
// choice only when the count is 1. It is null when the count is 0.
int Player::GetMovableMarkerCount(MarkerCom*& movableMarker) const {
    movableMarker = nullptr;
    int n = 0;
    for (MarkerCom* m : markerList) {
        if (m->isMovable()) {
            ++n;
            movableMarker = m;
        }
    }
    return n;
}

MarkerCom* Player::GetStarterbleMarker() const {
    for (MarkerCom* m : markerList)
        if (m->isStartable()) return m;
    return nullptr;
}

bool Player::HasStartableMarker() const {
    return GetStarterbleMarker() != nullptr;
}

bool Player::HasMovingMarker() const {
    for (MarkerCom* m : markerList)
        if (m->isMoving()) return true;
    return false;
}

int Player::GetStartableMarkerCount() const {
    int n = 0;
    // Goes by the Wait state itself, while GetStarterbleMarker asks the token's isStartable().
    for (MarkerCom* m : markerList)
        if (m->State() == MarkerCom::MarkerState::Wait) ++n;
    return n;
}

void Player::Notify_MarkerMovingEnd(bool isGoalIn, bool opponentBackHome) {
    IngameManager& im = IngameManager::Get();
    if (isGoalIn) {
        ++goalInMarkerCount;
        // Only local play ranks the seat here; online the rank arrives through SetFinishData.
        if (im.isLocalPlay() && TurnRules::FinishesSeat(goalInMarkerCount)) {
            int newRank = 0;
            PlayerController::Get().Notify_PlayEnd(*this, newRank);
            rank = newRank;
            ChangeState(PlayerState::PlayEnd);
        }
    }
    // Comes last so that the count, and in local play the rank and PlayEnd, are already in place.
    im.PlayerMoveEnd(*this, isGoalIn, opponentBackHome);
}

void Player::Notify_TurnState(bool isMyTurn) {
    // A finished seat keeps PlayEnd whoever's turn it is.
    if (state != PlayerState::PlayEnd) ChangeState(isMyTurn ? PlayerState::Rollable : PlayerState::Wait);
    for (MarkerCom* m : markerList) m->SetActiveCollider(isMyTurn);
    if (isMyTurn && isAI) {
        if (BoardManager* board = BoardManager::Instance()) aiRoutine = board->StartRoutine(AIRoutine());
    }
}

rt::Routine Player::AIRoutine() {
    if (state == PlayerState::Rollable) {
        co_await rt::Seconds{aiWaitDiceRolling};
        if (DiceCom* dice = IngameManager::Get().diceCom) dice->RollDice(true);
    }
    while (state == PlayerState::RollDice || state == PlayerState::RollEnd) co_await rt::NextFrame{};
    if (state == PlayerState::Movable) {
        MarkerCom* marker = PlayerController::Get().GetCulMoveMarker(*this);
        if (marker)
            marker->OnClick();
        else
            DebugUtil::Log("marker is null");
    }
}

rt::Routine Player::AutoRollRoutine() {
    for (;;) {
        if (state == PlayerState::Rollable) {
            co_await rt::Seconds{aiWaitDiceRolling};
            if (DiceCom* dice = IngameManager::Get().diceCom) dice->RollDice(true);
        }
        // Stands outside the condition because each pass must suspend; otherwise a seat that is
        // not Rollable would loop without ever returning control.
        co_await rt::NextFrame{};
    }
}

void Player::ActiveAutoRoll() {
    if (BoardManager* board = BoardManager::Instance())
        autoRollRoutine = board->StartRoutine(AutoRollRoutine());
}

void Player::InactiveAutoRoll() {
    if (!autoRollRoutine) return;
    if (BoardManager* board = BoardManager::Instance()) board->StopRoutine(autoRollRoutine);
    // Cleared so that a second call returns at once.
    autoRollRoutine = {};
}

void Player::PasteData(const PlayerData& data) {
    userId = data.userId;
    listIndex = data.listIndex;
    colorIndex = data.colorIndex;
    goalInMarkerCount = data.goalInMarkerCount;
    rank = data.rank;
    isAI = data.isAI;
    ownArea = data.ownArea;
    state = static_cast<PlayerState>(data.state);
    if (!data.name.empty()) name = data.name;
    for (std::size_t k = 0; k < data.markerList.size() && k < markerList.size(); ++k)
        markerList[k]->PasteData(data.markerList[k]);
    if (rank != 0) ChangeState(state);
}
