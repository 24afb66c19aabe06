/*
 * Holds both the rules state of a token and the values a screen reads to draw it. A move enters
 * through OnClick, or through SetMoveEndCell followed by MoveStart, and Update then advances it
 * each frame until the token rests. The cells and the seat are plain pointers that the token
 * neither creates nor deletes, so they must outlive it or be set again through SetData.
 */
#pragma once
// One token of a seat: its state, the cell it stands on, how it travels hop by hop to its landing
// cell, and how a captured token goes back to its yard along the way it came.
#include <string>
#include <string_view>
#include <vector>

#include "engine/IngameVariables.h"
#include "runtime/Component.h"
#include "runtime/Vector.h"

class CellCom;
class Player;
struct MarkerData;

class MarkerCom : public rt::Component {
public:
    // MarkerData saves these numbers and accepts 0 to 3, so renumbering them would change the
    // meaning of saved games.
    enum class MarkerState { Wait = 0, Idle = 1, Moving = 2, Goal = 3 };

    static constexpr std::string_view Jump01AniName = "Marker_Jump01";
    static constexpr std::string_view Jump02AniName = "Marker_Jump02";
    static constexpr std::string_view ChooseAniName = "Marker_Choose";

    // Used for leaving the yard and for the last hop back into it.
    float startAniTime = 0.5f;
    // Despite the name, this is the time of the capturing token's final hop.
    float backHomeAniTime = 0.85f;
    // Caps hops times moveAniTime for a roll; longer trips get shorter hops.
    float moveTotalAniTimeLimit = 0.6f;
    float moveAniTime = 0.15f;

    // --- set-up and state -----------------------------------------------------------------
    void SetData(Player* player, int index, CellCom* spawnCell);
    void ChangeState(MarkerState newState);
    MarkerState State() const { return state; }
    bool isStartable() const;
    bool isIdle() const { return state == MarkerState::Idle; }
    bool isMoving() const { return state == MarkerState::Moving; }
    bool isGoalIn() const { return state == MarkerState::Goal; }
    bool isMovable() const;
    int OwnArea() const;
    Player* OwnPlayer() const { return ownPlayer; }
    int MarkerIndex() const { return markerIndex; }
    CellCom* OnCell() const { return onCell; }
    CellCom* MoveEndCell() const { return moveEndCell; }
    CellCom* SpawnCell() const { return spawnCell; }
    rt::GameObject& TF() const { return GetGameObject(); }

    // --- moving ---------------------------------------------------------------------------
    void OnClick();
    void MoveStart();
    void BackHome();
    // Leaves any capture list from an earlier call in place; the overload below replaces it.
    void SetMoveEndCell(CellCom* cell) { moveEndCell = cell; }
    // Sets target and captures together, and has to come before MoveStart, which reads both.
    void SetMoveEndCell(CellCom* cell, std::vector<int> catchMarkers);
    void SetOnCell(CellCom* cell);
    void PasteData(const MarkerData& data);

    // --- presentation ---------------------------------------------------------------------
    void SetSelectable(bool isSelectable);
    bool EnableSelect() const { return enableSelect; }
    void Notify_Movable();
    void SetActiveCollider(bool active);
    bool ColliderActive() const { return colliderActive; }
    void SetTransformData(rt::Vec3 pos, rt::Vec3 scale);
    void SetDepth(int newDepth) { depth = newDepth; }
    int Depth() const { return depth; }
    void PlayAnimation(std::string_view clipName, bool forceSpeed);
    void StopAnimation();
    static rt::Vec3 TweenPosition(rt::Vec3 startPos, rt::Vec3 endPos, float value);
    float BackgroundWidth() const { return backgroundWidth; }
    void SetBackgroundWidth(float width) { backgroundWidth = width; }
    const std::string& SpriteName() const { return markerSpriteName; }
    const std::string& BackgroundName() const { return markerBgName; }
    const std::string& PlayingClip() const { return playingClip; }
    float PlayingClipSpeed() const { return playingClipSpeed; }
    float AniTime() const { return aniTime; }
    bool IsBackHome() const { return backHome; }
    const std::vector<CellCom*>& PassCellStack() const { return passCellStack; }

protected:
    void Update() override;

private:
    void CulAniTime();
    void Move();
    void MoveAniEnd();
    void MoveEnd();
    void PlayMoveSound(bool catchOpponent);
    void RebuildPath();
    bool MoveCaptures() const;

    std::string markerSpriteName;
    std::string markerBgName;
    float backgroundWidth = 40.f;
    int depth = IngameVariables::MarkerDepth;
    // Turned on only through SetActiveCollider; Goal forces it off.
    bool colliderActive = false;
    MarkerState state = MarkerState::Wait;
    Player* ownPlayer = nullptr;
    // True from BackHome until MoveEnd; it selects the homeward path and makes the token end in
    // Wait.
    bool backHome = false;
    // True once the current move has had its sound.
    bool playSound = false;
    int markerIndex = 1;
    float time = 0;
    float aniTime = 0;
    float aniValue = 0;
    rt::Vec3 defaultScale{1, 1, 1};
    // Size of the token while its collider is off; defaultScale applies while it is on.
    rt::Vec3 savedScale{1, 1, 1};
    rt::Vec3 moveStartPos;
    rt::Vec3 aniPos;
    // During a hop this is the cell being travelled to, not the one just left.
    CellCom* onCell = nullptr;
    CellCom* moveEndCell = nullptr;
    CellCom* spawnCell = nullptr;
    CellCom* moveStartCell = nullptr;     // where the current forward move began, for the move record
    // The way from the yard: the spawn cell at the bottom, then the cells entered since. Forward
    // hops push and the trip home pops.
    std::vector<CellCom*> passCellStack;  // back() is the top
    bool playingAni = false;
    // Keeps its name after the clip stops, so a screen still knows which frame to show.
    std::string playingClip;
    float playingClipSpeed = 1;
    bool playingCellAni = false;
    // Checked by OnClick in online play only.
    bool enableSelect = false;
    std::vector<int> lstCatchMarkers;  // online: server numbers of the tokens this move captures
};
