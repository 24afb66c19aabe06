#pragma once
// The start-up scene: on its first frame it changes to the login scene.
#include "shell/IBaseScene.h"

class Scene_Init : public IBaseScene {
public:
    enum class STATE { FIRST = 0, WAITING_LOGIN = 1, WAITING_NEXT = 2 };

    SCENE_TYPE GetSceneType() override { return SCENE_TYPE::Scene_Init; }

    STATE state = STATE::FIRST;

protected:
    void Update() override;
};
