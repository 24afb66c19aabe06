/*
 * Drives a token's travel as a chain of hops. MoveStart takes the token off its cell, CulAniTime
 * sets the hop time, Move picks the next cell, Update slides the node there, and MoveAniEnd calls
 * either Move again or MoveEnd. A captured token runs the same chain with backHome set, popping
 * the cells recorded in passCellStack. SetData has to run first, and moveEndCell must be set
 * before MoveStart, because reaching it is what normally ends the chain. Local play starts moves
 * from the click; online play only sends the choice and uses the capture list it was handed.
 */
#include "engine/MarkerCom.h"

#include <algorithm>
#include <string>

#include "engine/BoardManager.h"
#include "engine/CellCom.h"
#include "engine/DiceCom.h"
#include "engine/IngameManager.h"
#include "engine/MarkerData.h"
#include "engine/Player.h"
#include "engine/PlayerController.h"
#include "runtime/Runtime.h"
#include "shell/DebugUtil.h"
#include "shell/StringUtil.h"

void MarkerCom::SetData(Player* player, int index, CellCom* spawn) {
    ownPlayer = player;
    // Token numbers start at 1: index 0 becomes token 1.
    markerIndex = index + 1;
    spawnCell = spawn;
    const int colour = player ? player->colorIndex + 1 : 1;
    markerSpriteName = StringUtil::Format(IngameVariables::MarkerSpriteName, colour);
    markerBgName = StringUtil::Format(IngameVariables::MarkerBGName, colour);
    IngameManager::ReadMarkerTimes(*this);

    rt::GameObject& node = GetGameObject();
    node.SetName(std::to_string(markerIndex));
    if (spawn) node.SetLocalPosition(spawn->Position());
    node.SetLocalScale(1.f);
    node.SetActive(true);

    onCell = moveEndCell = spawn;
    state = MarkerState::Wait;
    if (spawn) spawn->EnterCell(this);
    IngameManager& im = IngameManager::Get();
    SetActiveCollider(player && im.TurnPlayer() == player);
    passCellStack.clear();
    // The spawn cell is the bottom of the stack, so popping the path always ends in the yard.
    if (spawn) passCellStack.push_back(spawn);
}

void MarkerCom::ChangeState(MarkerState newState) {
    state = newState;
    // Goal is final for input: SetActiveCollider also refuses to turn the collider on in this
    // state.
    if (state == MarkerState::Goal) {
        colliderActive = false;
        IngameManager::Get().Present(
            [](IIngamePresenter& o) { o.PlayEffectSound(EFFECTSOUND_TYPE::MOVE_PLAYER_GOALIN); });
    }
}

int MarkerCom::OwnArea() const {
    return ownPlayer ? ownPlayer->ownArea : 0;
}

bool MarkerCom::isStartable() const {
    return state == MarkerState::Wait &&
           IngameManager::Get().DiceValue() == IngameVariables::StartableDiceValue;
}

// Covers tokens already out of the yard. A waiting token gives false here and is judged by
// isStartable, so callers that want any playable token test both. The capture count CanOnCell
// fills in is not needed.
bool MarkerCom::isMovable() const {
    if (state != MarkerState::Idle || !ownPlayer || !onCell) return false;
    BoardManager* board = BoardManager::Instance();
    if (!board) return false;
    CellCom* landing = board->GetMoveOnCell(onCell, *ownPlayer);
    int backHomeCount = 0;
    return landing && landing->CanOnCell(*ownPlayer, backHomeCount);
}

void MarkerCom::OnClick() {
    IngameManager& im = IngameManager::Get();
    if (!ownPlayer || !im.CheckMovable(*ownPlayer)) return;
    if (state == MarkerState::Goal) return;
    if (!isMovable() && !isStartable()) return;
    // Local play sets the landing cell and moves at once. Online the token stays put here, and
    // enableSelect decides whether the choice may be sent at all.
    if (im.isLocalPlay()) {
        BoardManager* board = BoardManager::Instance();
        if (!board) return;
        moveEndCell = backHome ? spawnCell : board->GetMoveOnCell(onCell, *ownPlayer);
        if (!moveEndCell) return;
        MoveStart();
        return;
    }
    if (!enableSelect) return;
    if (IIngameServerLink* link = im.ServerLink()) link->SelectMarker(im.GetServerMarkerIndex(*this));
}

void MarkerCom::SetMoveEndCell(CellCom* cell, std::vector<int> catchMarkers) {
    moveEndCell = cell;
    lstCatchMarkers = std::move(catchMarkers);
}

void MarkerCom::MoveStart() {
    // Saved now because Move overwrites onCell with each hop, and MoveEnd still needs the origin
    // for the move record.
    moveStartCell = onCell;
    if (onCell) onCell->LeaveCell(this);
    if (ownPlayer) IngameManager::Get().PlayerMoveStart(*ownPlayer, this);
    CulAniTime();
    Move();
}

void MarkerCom::BackHome() {
    // Must be set before MoveStart, since both CulAniTime and Move choose their homeward branch by
    // it.
    backHome = true;
    moveEndCell = spawnCell;
    MoveStart();
}

void MarkerCom::CulAniTime() {
    if (backHome) {
        const float n = static_cast<float>(passCellStack.size());
        if (passCellStack.size() < 2) {
            aniTime = startAniTime;
        } else {
            aniTime = n * moveAniTime > moveTotalAniTimeLimit ? moveTotalAniTimeLimit / n : moveAniTime;
        }
    } else if (isMovable() || isMoving()) {
        // Long rolls are squeezed under the total limit. With the header's default times, a 3
        // needs 0.45 and keeps 0.15 per hop, while a 6 would need 0.9 and so gets 0.6 / 6 = 0.1
        // per hop.
        const float d = static_cast<float>(IngameManager::Get().DiceValue());
        aniTime = d * moveAniTime > moveTotalAniTimeLimit ? moveTotalAniTimeLimit / d : moveAniTime;
    } else {
        aniTime = startAniTime;
    }
}

// Local play asks the landing cell whether it holds a token to send home; online the answer is the
// list that came with the move.
bool MarkerCom::MoveCaptures() const {
    if (!moveEndCell) return false;
    if (IngameManager::Get().isLocalPlay()) return moveEndCell->HasBackHomeMarker(OwnArea());
    return !lstCatchMarkers.empty();
}

void MarkerCom::RebuildPath() {
    BoardManager* board = BoardManager::Instance();
    if (!board || !ownPlayer || !onCell) return;
    const BoardArea* area = board->Area(ownPlayer->ownArea);
    if (!area || !area->startCell) return;
    // The walk begins after the area's start cell and stops before the token's own cell. For a
    // token three cells past the start, the stack becomes the spawn cell, then the first and
    // second cells after the start.
    passCellStack.assign(1, spawnCell);
    CellCom* cell = area->startCell->GetNextCell(*ownPlayer);
    // A board has at most a few hundred cells; a path that never reaches the token is dropped.
    for (int guard = 0; cell && cell != onCell && guard < 1000; ++guard) {
        passCellStack.push_back(cell);
        cell = cell->GetNextCell(*ownPlayer);
    }
    // The walk ran out or hit the guard, so the partial path is discarded and the trip home is one
    // straight glide to the yard.
    if (cell != onCell) passCellStack.assign(1, spawnCell);
}

void MarkerCom::Move() {
    time = 0;
    if (!onCell) return;
    if (backHome) {
        BoardManager* board = BoardManager::Instance();
        const BoardArea* area = board && ownPlayer ? board->Area(ownPlayer->ownArea) : nullptr;
        // A token placed without moving (a loaded game) has no path: rebuild it so the trip home
        // is drawn along the track. Its own start cell needs none.
        if (passCellStack.size() <= 1 && !(area && onCell == area->startCell)) RebuildPath();
        // Recomputed for each hop because the stack shrinks. With the default times, 10 entries
        // give 0.6 / 10 = 0.06, 2 entries give 0.15, and the spawn cell alone gives startAniTime.
        CulAniTime();
        moveStartPos = onCell->Position();
        state = MarkerState::Moving;
        if (passCellStack.size() > 1) {
            onCell = passCellStack.back();
            passCellStack.pop_back();
        } else if (!passCellStack.empty()) {
            // The last entry is read but not popped: the spawn cell stays as the base for the
            // token's next trip out.
            onCell = passCellStack.back();
        } else {
            onCell = spawnCell;
        }
        return;
    }
    // isMovable admits the first hop, while the token is still Idle; isMoving admits the later
    // ones.
    if (isMovable() || isMoving()) {
        moveStartPos = onCell->Position();
        CellCom* next = ownPlayer ? onCell->GetNextCell(*ownPlayer) : nullptr;
        if (!next) {
            // Only a broken board or a server cell off the token's path gets here: stop where it is.
            DebugUtil::Error("Marker {0} has no next cell", markerIndex);
            // Making the current cell the target lets MoveEnd finish the turn's bookkeeping and
            // notify the seat, instead of leaving the move open.
            moveEndCell = onCell;
            MoveEnd();
            return;
        }
        onCell = next;
        state = MarkerState::Moving;
        passCellStack.push_back(next);
        // onCell has already advanced, so this is true only on the final hop. That hop then gets
        // its own longer time, clip and sound.
        const bool capturing = onCell == moveEndCell && MoveCaptures();
        if (capturing) {
            IngameManager::Get().Present([this](IIngamePresenter& o) { o.AnimateCam(*this); });
            aniTime = backHomeAniTime;
            depth = 3;
            PlayAnimation(Jump02AniName, true);
        } else {
            PlayAnimation(Jump01AniName, false);
        }
        PlayMoveSound(capturing);
        playingCellAni = true;
        return;
    }
    // Leaving the yard is a single glide from the node's present position to the start cell, with
    // no jump clip, move sound or cell stamp.
    moveStartPos = GetGameObject().LocalPosition();
    BoardManager* board = BoardManager::Instance();
    const BoardArea* area = board && ownPlayer ? board->Area(ownPlayer->listIndex + 1) : nullptr;
    if (area && area->startCell) onCell = area->startCell;
    state = MarkerState::Moving;
    passCellStack.push_back(onCell);
}

void MarkerCom::Update() {
    if (state != MarkerState::Moving || !onCell) return;
    GetRuntime().WakeIn(0);
    time += GetRuntime().DeltaTime();
    // A hop time of zero or less completes in one frame instead of dividing by zero.
    aniValue = aniTime > 0 ? std::min(1.f, time / aniTime) : 1.f;
    const rt::Vec3 target = onCell->Position();
    aniPos = GetGameObject().LocalPosition();
    // Only x and y are blended; z keeps the node's own value. The target is onCell, which already
    // names the hop's destination.
    aniPos.x = moveStartPos.x + (target.x - moveStartPos.x) * aniValue;
    aniPos.y = moveStartPos.y + (target.y - moveStartPos.y) * aniValue;
    GetGameObject().SetLocalPosition(aniPos);
    if (aniValue >= 1.f) MoveAniEnd();
}

void MarkerCom::MoveAniEnd() {
    StopAnimation();
    playingClip = std::string(Jump01AniName);  // rests on the clip's first frame
    // Set by forward hops alone, so leaving the yard and going home do not stamp the cell.
    if (playingCellAni) {
        playingCellAni = false;
        onCell->PlayStampAni();
    }
    if (onCell == moveEndCell)
        MoveEnd();
    else
        Move();
}

void MarkerCom::MoveEnd() {
    // Kept in a local because the flag is cleared below, before the record and the seat's notice
    // are made.
    const bool wasBackHome = backHome;
    if (onCell->IsGoal())
        ChangeState(MarkerState::Goal);
    else
        ChangeState(backHome ? MarkerState::Wait : MarkerState::Idle);
    backHome = false;
    playSound = false;

    IngameManager& im = IngameManager::Get();
    bool hasBackHome = false;
    std::vector<MarkerCom*> captured;
    if (im.isLocalPlay()) {
        // In local play the cell itself reports the captures. Online the listed tokens are sent
        // home first and then this one enters with the plain overload.
        onCell->EnterCell(this, hasBackHome, &captured);
    } else {
        // The list is emptied before any token is sent home, so it cannot leak into this token's
        // next move.
        const std::vector<int> catchList = std::move(lstCatchMarkers);
        lstCatchMarkers.clear();
        for (int serverIndex : catchList) {
            if (MarkerCom* m = im.GetClientMarker(serverIndex)) {
                captured.push_back(m);
                m->BackHome();
            }
        }
        hasBackHome = !catchList.empty();
        onCell->EnterCell(this);
    }
    // A token returning to its yard is not a move of its own; it appears in the capturing token's
    // record.
    if (!wasBackHome) {
        MarkerMoveRecord record{this, moveStartCell, onCell, captured, state == MarkerState::Goal};
        im.Notify([&](IIngameObserver& o) { o.OnMarkerMoved(record); });
    }
    if (ownPlayer) ownPlayer->Notify_MarkerMovingEnd(state == MarkerState::Goal, hasBackHome);
}

void MarkerCom::PlayMoveSound(bool catchOpponent) {
    IngameManager& im = IngameManager::Get();
    if (catchOpponent) {
        im.Present([](IIngamePresenter& o) { o.PlayEffectSound(EFFECTSOUND_TYPE::CATCH_PLAYER); });
        return;
    }
    // One sound per move, not per hop; MoveEnd resets the flag. A capture sound above ignores it.
    if (playSound) return;
    playSound = true;
    const int die = im.DiceValue();
    if (die < 1 || die > 6) return;
    // In a Local game every seat counts as the player's own.
    const bool own = (im.GetRoomInfo() && im.GetRoomInfo()->type == IngameVariables::GameType::Local) ||
                     (ownPlayer && ownPlayer->userId == im.MyUserId());
    const int first =
        static_cast<int>(own ? EFFECTSOUND_TYPE::MOVE_PLAYER_01 : EFFECTSOUND_TYPE::MOVE_OTHERPLAYER_01);
    // Relies on six consecutive enum entries in each set: a die of 4 picks first + 3.
    const auto sound = static_cast<EFFECTSOUND_TYPE>(first + die - 1);
    im.Present([sound](IIngamePresenter& o) { o.PlayEffectSound(sound); });
}

void MarkerCom::SetOnCell(CellCom* cell) {
    if (!cell) {
        DebugUtil::Log("Cell Is Null!!");
        return;
    }
    // The old cell is left before onCell changes, so a token is never registered on two cells by
    // this method.
    if (onCell) onCell->LeaveCell(this);
    onCell = moveEndCell = cell;
    GetGameObject().SetLocalPosition(cell->Position());
    cell->EnterCell(this);
    // Placed without moving: the way here is unknown until a trip home rebuilds it.
    passCellStack.assign(1, spawnCell);
    backHome = false;
    if (cell->IsGoal())
        ChangeState(MarkerState::Goal);
    else if (cell->Type() == CellType::Spawn)
        ChangeState(MarkerState::Wait);
    else
        ChangeState(MarkerState::Idle);
}

void MarkerCom::PasteData(const MarkerData& data) {
    ChangeState(static_cast<MarkerState>(data.state));
    markerIndex = data.markerIndex;
    BoardManager* board = BoardManager::Instance();
    // SetOnCell derives the state again from the cell, so a token saved while Moving on the track
    // comes back Idle. The saved state stands only if no cell is found.
    SetOnCell(board ? board->GetCell(data.onCellArea, data.onCellIndex, this) : nullptr);
}

void MarkerCom::SetSelectable(bool isSelectable) {
    enableSelect = isSelectable;
    if (isSelectable) PlayAnimation(ChooseAniName, true);
}

void MarkerCom::Notify_Movable() {
    if (isStartable() || isMovable()) PlayAnimation(ChooseAniName, true);
}

void MarkerCom::SetActiveCollider(bool active) {
    // The early return also leaves the scale alone, so a finished token keeps its size.
    if (state == MarkerState::Goal) {
        colliderActive = false;
        return;
    }
    colliderActive = active;
    GetGameObject().SetLocalScale(active ? defaultScale : savedScale);
}

void MarkerCom::SetTransformData(rt::Vec3 pos, rt::Vec3 scale) {
    GetGameObject().SetLocalPosition(pos);
    GetGameObject().SetLocalScale(scale);
    // Remembered as the resting size that SetActiveCollider(false) returns to.
    savedScale = scale;
}

void MarkerCom::PlayAnimation(std::string_view clipName, bool forceSpeed) {
    playingClip = std::string(clipName);
    // A forced clip runs at speed 1; so does one with no positive moveAniTime, which could not be
    // divided by.
    playingClipSpeed = forceSpeed || moveAniTime <= 0 ? 1.f : aniTime / moveAniTime;
    playingAni = true;
}

void MarkerCom::StopAnimation() {
    if (!playingAni) return;
    playingAni = false;
}

rt::Vec3 MarkerCom::TweenPosition(rt::Vec3 startPos, rt::Vec3 endPos, float value) {
    return rt::Vec3::Lerp(startPos, endPos, value);
}
