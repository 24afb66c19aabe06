#pragma once
// One seat of a match: who plays it, its place and colour, its four tokens and its state in the
// turn cycle. Also runs the computer's turn and automatic rolling for the seat.
#include <string>
#include <vector>

#include <optional>

#include "engine/IngameEvent.h"
#include "engine/IngameVariables.h"
#include "runtime/IRenderer.h"
#include "runtime/Routine.h"

class MarkerCom;
struct MARKER_INFO;
struct MATCHINGROOM_USER_INFO;
struct PlayerData;
struct USER_INFO_RECORD;

class Player {
public:
    using PlayerState = IngameVariables::PlayerState;

    Player() = default;  // an empty seat
    explicit Player(int id) : userId(id) {}
    // A seat from the server's user record and, in online matches, its room record.
    explicit Player(const USER_INFO_RECORD& info, const MATCHINGROOM_USER_INFO* gameInfo = nullptr);

    int userId = IngameVariables::EmptyPlayerUserId;
    std::string name;
    std::string nationCode;
    std::string picUrl;
    int avatarIcon = 0;
    int level = 0;
    int gameMoney = 0;
    int cash = 0;
    int rank = 0;
    int winCount = 0;
    int loseCount = 0;
    int winCountAi = 0;
    int loseCountAi = 0;
    int orderIndex = 0;
    int serverZoneIndex = 0;
    int listIndex = 0;
    int colorIndex = 0;
    int goalInMarkerCount = 0;
    int networkCheckCode = 0;
    bool isAI = false;
    // Online: the server's result for the seat, once it is placed.
    std::optional<GamePlayerFinishEvent> finishData;
    rt::Color color{0, 0, 0, 1};
    std::vector<MarkerCom*> markerList;
    int ownArea = 1;
    float aiWaitDiceRolling = 0.5f;
    rt::RoutineHandle aiRoutine;
    rt::RoutineHandle autoRollRoutine;

    PlayerState State() const { return state; }
    bool isPlayed() const { return userId != IngameVariables::EmptyPlayerUserId; }
    bool isRollable() const { return state == PlayerState::Rollable; }
    bool isMovable() const { return state == PlayerState::Movable; }
    bool isMoveEnd() const { return state == PlayerState::MoveEnd; }
    bool isPlayEnd() const { return state == PlayerState::PlayEnd; }
    int DiceWeight() const { return diceWeight; }

    void SetListIndex(int index, int newColorIndex);
    void ChangeState(PlayerState newState);
    void DisableSelect();
    // Online: a token may be chosen exactly when the server lists its number.
    void ShowSelectAni(const std::vector<MARKER_INFO>& markerInfoList);

    int GetMovableMarkerCount(MarkerCom*& movableMarker) const;
    MarkerCom* GetStarterbleMarker() const;
    bool HasStartableMarker() const;
    bool HasMovingMarker() const;
    int GetStartableMarkerCount() const;
    void IncreaseDiceWeight() { ++diceWeight; }

    void Notify_MarkerMovingEnd(bool isGoalIn, bool opponentBackHome);
    void Notify_TurnState(bool isMyTurn);

    rt::Routine AIRoutine();
    rt::Routine AutoRollRoutine();
    void ActiveAutoRoll();
    void InactiveAutoRoll();

    void PasteData(const PlayerData& data);
    // Online: the seat is placed; its rank is the server's.
    void SetFinishData(const GamePlayerFinishEvent& data) {
        finishData = data;
        rank = data.byRankOrder;
    }

private:
    PlayerState state = PlayerState::Wait;
    int diceWeight = 0;
};
