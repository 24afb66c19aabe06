#pragma once
// Switches engine scenes and knows the current scene component (on the object tagged "Scene").
#include "runtime/WeakRef.h"
#include "shell/IBaseScene.h"
#include "shell/Singleton.h"

class SceneControlManager : public Singleton<SceneControlManager> {
public:
    // Calls ExitScene of the current scene and forgets it, then loads the scene named by the
    // enumerator; the load completes after the current frame.
    void ChangeScene(SCENE_TYPE sceneType);
    // The current scene component, found on demand and cached until the next change.
    IBaseScene* m_curScene();
    SCENE_TYPE CurrentSceneType();

private:
    rt::WeakRef<IBaseScene> _curScene;
};
