#pragma once
// The base of the login scene's three states (logo, patch, login).
#include "runtime/Component.h"

class Scene_Login;
class UIScene_Login;

class ILoginState : public rt::Component {
public:
    void SetScene(Scene_Login* scene) { m_sceneLogin = scene; }
    UIScene_Login* GetLoginUI() const;

    virtual void EnterState() {}
    virtual void ExitState() {}
    virtual void UpdateEx() {}

    // How far past a pause's end a resting window is woken, so that its "strictly later" holds.
    static constexpr float PastDeadline = 0.002f;

protected:
    Scene_Login* m_sceneLogin = nullptr;
};
