/*
 * Moves between scenes and finds the current scene component by tag, keeping it in a weak cache
 * that ChangeScene clears.
 */
#include "shell/SceneControlManager.h"

#include "runtime/Runtime.h"
#include "shell/DebugUtil.h"
#include "shell/SW_TAG.h"

void SceneControlManager::ChangeScene(SCENE_TYPE sceneType) {
    if (IBaseScene* current = _curScene.Get()) current->ExitScene();
    // Cleared so the next lookup searches again; until the load completes, that search can still
    // find the outgoing scene.
    _curScene.Reset();
    rt::Runtime* runtime = rt::Runtime::Current();
    if (!runtime) return;
    std::string_view name = EnumUtil::Name(sceneType);
    if (!runtime->LoadScene(name)) DebugUtil::Error("ChangeScene: no scene {0}", sceneType);
}

IBaseScene* SceneControlManager::m_curScene() {
    // An object can be marked destroyed while the reference still resolves, so both are checked.
    if (IBaseScene* cached = _curScene.Get(); cached && !cached->IsDestroyed()) return cached;
    rt::Runtime* runtime = rt::Runtime::Current();
    if (!runtime) return nullptr;
    for (rt::GameObject* object : runtime->FindObjectsWithTag(SW_TAG::SCENE)) {
        if (IBaseScene* scene = object->GetComponent<IBaseScene>(); scene && !scene->IsDestroyed()) {
            _curScene = scene;
            return scene;
        }
    }
    return nullptr;
}

SCENE_TYPE SceneControlManager::CurrentSceneType() {
    IBaseScene* scene = m_curScene();
    // With no scene, __MAX__ is returned, which equals no real scene in a caller's comparison.
    return scene ? scene->GetSceneType() : SCENE_TYPE::__MAX__;
}
