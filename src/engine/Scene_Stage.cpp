/*
 * Ties the match singletons to the life cycle of a scene object. Start prepares the managers and
 * raises m_started, which Update and LateUpdate wait for before they advance the timer or the
 * packet queue. OnDestroy empties that queue and deletes the match's managers, so the next match
 * begins with fresh ones.
 */
#include "engine/Scene_Stage.h"

#include "engine/BoardManager.h"
#include "engine/IngameManager.h"
#include "engine/IngamePacketManager.h"
#include "engine/PlayerController.h"
#include "runtime/Runtime.h"
#include "shell/SceneControlManager.h"

void Scene_Stage::Start() {
    EnterScene();
    IngameManager& im = IngameManager::Get();
    im.Present([](IIngamePresenter& o) { o.OnMatchSceneStarting(); });
    im.Init();
    if (BoardManager* board = BoardManager::Instance()) board->Init();
    im.Present([](IIngamePresenter& o) { o.SetUI(); });
    // Raised before StartGame, so Started() already answers true to whatever the first turn and
    // OnMatchStarted call.
    m_started = true;
    im.StartGame();
    im.Present([](IIngamePresenter& o) { o.OnMatchStarted(); });
}

void Scene_Stage::Update() {
    if (m_started && IngameManager::Exists()) IngameManager::Get().UpdateTimer(GetRuntime().DeltaTime());
}

void Scene_Stage::LateUpdate() {
    // Online events run after the frame's other updates, so a move they start begins next frame.
    if (m_started && IngameManager::Exists() && !IngameManager::Get().isLocalPlay() &&
        IngamePacketManager::Exists())
        IngamePacketManager::Get().UpdateQueue();
}

void Scene_Stage::OnDestroy() {
    if (IngamePacketManager::Exists()) IngamePacketManager::Get().ClearQueue();
    if (!IngameManager::Exists()) return;
    // Sent while IngameManager still exists, because the presenters are reached through it.
    IngameManager::Get().Present([](IIngamePresenter& o) { o.OnMatchSceneLeft(); });
    // The seat list and the controller live for one match.
    PlayerController::Delete();
    IngameManager::Delete();
}

void Scene_Stage::RequestLeaveToLobby() {
    if (leaveToLobby) {
        leaveToLobby();
        return;
    }
    SceneControlManager::Get().ChangeScene(SCENE_TYPE::Scene_Lobby);
}
