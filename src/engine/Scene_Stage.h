#pragma once
// The scene object of the match scenes: starts the match in the fixed order (seats, board,
// screen, first turn) and ends it when the scene is left.
#include <functional>

#include "shell/IBaseScene.h"

class Scene_Stage : public IBaseScene {
public:
    explicit Scene_Stage(int areaCount) : m_areaCount(areaCount) {}
    int AreaCount() const { return m_areaCount; }
    bool Started() const { return m_started; }

    // All three boards report the first match scene.
    SCENE_TYPE GetSceneType() override { return SCENE_TYPE::Scene_Stage_4player; }
    // The exit question was confirmed: the match screen leaves the match its own way (results,
    // the save popup); without a screen the lobby is loaded at once.
    void RequestLeaveToLobby() override;
    std::function<void()> leaveToLobby;

protected:
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    int m_areaCount;
    bool m_started = false;
};
