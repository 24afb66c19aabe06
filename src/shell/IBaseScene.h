#pragma once
// The base of every scene component (one per scene, on the object tagged "Scene"). EnterScene
// runs when the scene object starts, ExitScene when the scene is changed away from.
#include "runtime/Component.h"
#include "shell/SCENE_TYPE.h"

class IBaseScene : public rt::Component {
public:
    virtual SCENE_TYPE GetSceneType() { return SCENE_TYPE::__MAX__; }
    virtual void EnterScene() {}
    virtual void ExitScene() {}
    // A match scene leaves its match for the lobby (the exit popup's confirm); others ignore it.
    virtual void RequestLeaveToLobby() {}

    static bool IsStageScene(SCENE_TYPE type) {
        return type == SCENE_TYPE::Scene_Stage_4player || type == SCENE_TYPE::Scene_Stage_5player ||
               type == SCENE_TYPE::Scene_Stage_6player;
    }

protected:
    void Start() override { EnterScene(); }
};
