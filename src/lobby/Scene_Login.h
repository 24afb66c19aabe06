/*
 * Declares the scene that owns the current login state and the settings the states read. The state
 * objects are held as plain pointers in m_states and are not deleted here. States move the login
 * on by calling SetState on the scene.
 */
#pragma once
// The login scene: logo (phones), patch, then login. After a change of account it enters the
// login state at once.
#include <array>

#include "lobby/LoginSettings.h"
#include "runtime/Routine.h"
#include "shell/EnumUtil.h"
#include "shell/IBaseScene.h"

class ILoginState;
class UIScene_Login;

class Scene_Login : public IBaseScene {
public:
    enum class LOGINSTATE { LOGO = 0, PATCH = 1, LOGIN = 2, __MAX__ = 3 };

    SCENE_TYPE GetSceneType() override { return SCENE_TYPE::Scene_Login; }
    void SetState(LOGINSTATE state);
    ILoginState* CurrentState() const { return m_curState; }
    LOGINSTATE CurrentStateType() const { return m_curStateType; }
    const LoginSettings& Settings() const { return m_settings; }
    void SetSettings(LoginSettings settings) { m_settings = std::move(settings); }

    UIScene_Login* m_loginUI = nullptr;
    // Indexed by LOGINSTATE, so the order must be LOGO, PATCH, LOGIN; it has to be filled before
    // LoginStart resumes at the end of the frame.
    std::array<ILoginState*, 3> m_states{};

protected:
    void Start() override;
    void Update() override;

private:
    rt::Routine LoginStart();

    ILoginState* m_curState = nullptr;
    // __MAX__ means no state has been entered yet.
    LOGINSTATE m_curStateType = LOGINSTATE::__MAX__;
    LoginSettings m_settings;
};
DORVANI_ENUM_NAMES(Scene_Login::LOGINSTATE, LOGO, PATCH, LOGIN, __MAX__)
