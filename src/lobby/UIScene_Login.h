#pragma once
// The login screen: the game's title, the logo card of phone starts, a status line, and the
// sign-in controls that the login state shows: play services (Android, iOS), the social network,
// the guest button and the desktop panel with its id field. All start hidden.
#include <string>

#include "runtime/Component.h"

namespace rt {
class GameObject;
class InputField;
class Label;
}  // namespace rt
class LoginState;

class UIScene_Login : public rt::Component {
public:
    // Builds the view under `parent`; the buttons call the login state of `scene`.
    static UIScene_Login* Create(rt::GameObject* parent);

    void DisableAllLoginBtn();
    void InitIOS();
    void InitAndroid();
    void InitPC(const std::string& lastId);
    void ShowLogo(bool shown);
    void SetStatus(const std::string& text);

    rt::GameObject* m_loginBtnGoogle = nullptr;
    rt::GameObject* m_loginBtnGameCenter = nullptr;
    rt::GameObject* m_loginBtnFaceBook = nullptr;
    rt::GameObject* m_loginBtnGuest = nullptr;
    rt::GameObject* m_loginPC = nullptr;
    rt::InputField* m_inputID = nullptr;
    rt::GameObject* m_logo = nullptr;
    rt::Label* m_status = nullptr;

protected:
    void Start() override { DisableAllLoginBtn(); }

private:
    LoginState* State() const;
};
