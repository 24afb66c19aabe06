/*
 * Drives the login as a small state machine: LoginStart hands the scene to each ILoginState and
 * picks the first one, SetState switches between them, and Update forwards each frame to the
 * current one. SetScene must come before the first EnterState, as GetLoginUI answers null until
 * then.
 */
#include "lobby/Scene_Login.h"

#include "lobby/ILoginState.h"
#include "shell/DebugUtil.h"
#include "shell/MainUserDataInfo.h"
#include "shell/Util.h"

UIScene_Login* ILoginState::GetLoginUI() const {
    return m_sceneLogin ? m_sceneLogin->m_loginUI : nullptr;
}

void Scene_Login::Start() {
    IBaseScene::Start();
    StartRoutine(LoginStart());
}

rt::Routine Scene_Login::LoginStart() {
    DebugUtil::Log("!!!!!!!!!!!!! Scene_Login START !!!!!!!!!!!!!!!!");
    co_await rt::EndOfFrame{};
    for (ILoginState* state : m_states)
        if (state) state->SetScene(this);
    const MainUserDataInfo* user = MainUserDataInfo::Get();
    if (user && user->isReLoginReq)
        SetState(LOGINSTATE::LOGIN);
    else
        SetState(Util::IsMobileMode() ? LOGINSTATE::LOGO : LOGINSTATE::PATCH);
}

// __MAX__ is 3, one past the last index of m_states, so it is turned away before the lookup. The
// old state exits first, and both current fields are set before EnterState, so a state that calls
// SetState while entering is itself exited properly. An empty slot leaves the scene idle.
void Scene_Login::SetState(LOGINSTATE state) {
    if (state == LOGINSTATE::__MAX__) return;
    if (m_curState) m_curState->ExitState();
    DebugUtil::Warning("SetState {0}", EnumUtil::Name(state));
    m_curState = m_states[static_cast<std::size_t>(state)];
    m_curStateType = state;
    if (m_curState) m_curState->EnterState();
}

void Scene_Login::Update() {
    if (m_curState) m_curState->UpdateEx();
}
