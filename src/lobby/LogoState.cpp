#include "lobby/LogoState.h"

#include "lobby/Scene_Login.h"
#include "lobby/UIScene_Login.h"
#include "shell/SceneControlManager.h"

void LogoState::EnterState() {
    _state = State::FIRST;
    m_logoEndTime = GetRuntime().Time() + LogoSeconds;
    if (UIScene_Login* view = GetLoginUI()) view->ShowLogo(true);
}

void LogoState::UpdateEx() {
    switch (_state) {
        case State::FIRST:
            if (GetRuntime().Time() > m_logoEndTime) {
                _state = State::GOTO_PATCH;
                GetRuntime().WakeIn(0);  // the switch is the next frame's
            } else {
                // A resting window sleeps until the first frame past the end, not a poll later.
                GetRuntime().WakeIn(m_logoEndTime - GetRuntime().Time() + PastDeadline);
            }
            break;
        case State::GOTO_PATCH:
            if (SceneControlManager::Get().CurrentSceneType() == SCENE_TYPE::Scene_Login && m_sceneLogin) {
                if (UIScene_Login* view = GetLoginUI()) view->ShowLogo(false);
                m_sceneLogin->SetState(Scene_Login::LOGINSTATE::PATCH);
            }
            _state = State::WAITING_NEXT;
            break;
        case State::WAITING_NEXT:
            break;
    }
}
