/*
 * Leaves the start-up scene through SceneControlManager on the first Update only.
 */
#include "lobby/Scene_Init.h"

#include "shell/SceneControlManager.h"

void Scene_Init::Update() {
    if (state != STATE::FIRST) return;
    SceneControlManager::Get().ChangeScene(SCENE_TYPE::Scene_Login);
    state = STATE::WAITING_NEXT;
}
