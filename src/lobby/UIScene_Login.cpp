#include "lobby/UIScene_Login.h"

#include "lobby/LoginState.h"
#include "lobby/Scene_Login.h"
#include "match_ui/MatchUIBuilder.h"
#include "platform/FacebookManager.h"
#include "runtime/GameObject.h"
#include "runtime/InputField.h"
#include "shell/Util.h"
#include "ui/UIPopupHandler.h"

namespace {

// Without a popup handler the request is dropped silently.
void Open(POPUP_TYPE type) {
    if (UIPopupHandler* popups = UIPopupHandler::Get()) popups->OpenPopup(type);
}

}  // namespace

UIScene_Login* UIScene_Login::Create(rt::GameObject* parent) {
    rt::GameObject* root = ui::Node(parent, "UIScene_Login");
    auto* view = root->AddComponent<UIScene_Login>();
    ui::Box(root, "Background", ui::sprite::Panel, 0, 0, 720, 1280, ui::color::Navy);

    // The title: three tokens of the seat colours over the name.
    rt::GameObject* title = ui::Node(root, "Title", 0, -330);
    const char* tokens[] = {"Marker_01", "Marker_02", "Marker_03", "Marker_04"};
    // The tokens stand at x -135, -45, 45 and 135, evenly around the centre, and adding k to the
    // character '1' names them Token1 to Token4.
    for (int k = 0; k < 4; ++k)
        ui::Box(title, std::string("Token") + char('1' + k), tokens[k], -135 + k * 90.f, -90, 72, 72);
    ui::Text(title, "Name", "DORVANI", 0, 20, 640, 90, 72, ui::color::White);
    ui::Text(title, "Tagline", ui::Txt("Login_Tagline", "Race your tokens home"), 0, 90, 640, 40,
             ui::text::Body, ui::color::Gold);

    view->m_logo = ui::Node(root, "Logo");
    ui::Box(view->m_logo, "Card", ui::sprite::Panel, 0, 0, 720, 1280, ui::color::Navy);
    ui::Text(view->m_logo, "Studio", "DORVANI", 0, -20, 640, 90, ui::text::Large, ui::color::White);
    ui::Text(view->m_logo, "By", ui::Txt("Logo_Presents", "a race board game"), 0, 50, 640, 40,
             ui::text::Body, ui::color::Gold);
    // The card is as large as the screen's background, so it stays hidden until ShowLogo asks for
    // it.
    view->m_logo->SetActive(false);

    view->m_status = ui::Text(root, "Status", "", 0, 560, 640, 40, ui::text::Small, ui::color::White);

    rt::GameObject* buttons = ui::Node(root, "LoginButtons", 0, 200);
    // Turns a LoginState method into a click handler. The inner closure copies the view and the
    // method pointer, since it lives on in the button after Create returns, and it looks up the
    // state only when tapped.
    auto click = [view](void (LoginState::*op)()) {
        return [view, op] {
            if (LoginState* state = view->State()) (state->*op)();
        };
    };
    view->m_loginBtnGoogle =
        &ui::MakeButton(buttons, "BtnGoogle", ui::Txt("Login_Google", "Sign in with Google Play Games"), 0,
                        -120, 560, 88, click(&LoginState::LoginSocial))
             ->GetGameObject();
    // Shares both place and handler with the Google button, so only one of the two may be visible
    // at a time; each mobile Init method shows just its own.
    view->m_loginBtnGameCenter =
        &ui::MakeButton(buttons, "BtnGameCenter", ui::Txt("Login_GameCenter", "Sign in with Game Center"), 0,
                        -120, 560, 88, click(&LoginState::LoginSocial))
             ->GetGameObject();
    view->m_loginBtnFaceBook =
        &ui::MakeButton(buttons, "BtnFacebook", ui::Txt("Login_Facebook", "Sign in with Facebook"), 0, 0, 560,
                        88, click(&LoginState::LoginSocial_FaceBook), ui::ButtonStyle::Secondary)
             ->GetGameObject();
    view->m_loginBtnGuest =
        &ui::MakeButton(buttons, "BtnGuest", ui::Txt("Login_Guest", "Play as Guest"), 0, 120, 560, 88,
                        click(&LoginState::LoginSocial_Guest), ui::ButtonStyle::Secondary)
             ->GetGameObject();

    view->m_loginPC = ui::Node(root, "LoginPC", 0, 160);
    ui::Box(view->m_loginPC, "Card", ui::sprite::Card, 0, 0, 640, 320, ui::color::Cream);
    ui::Text(view->m_loginPC, "Caption", ui::Txt("Login_PCID", "Enter your ID"), 0, -105, 560, 44,
             ui::text::Body, ui::color::Navy);
    view->m_inputID = ui::MakeInputField(view->m_loginPC, "InputID", "", 0, -25, 560, 80);
    view->m_inputID->SetMaxLength(32);
    view->m_inputID->SetPlaceholder(ui::Txt("Login_PCIDHint", "Your ID"));
    // LoginPC is given the input field itself, not a copy of its text, so what counts is the
    // content at the moment of the tap.
    rt::Button* signIn = ui::MakeButton(view->m_loginPC, "BtnLoginPC", ui::Txt("Common_Start", "Start"), 0,
                                        95, 560, 88, [view] {
                                            if (LoginState* state = view->State())
                                                state->LoginPC(view->m_inputID);
                                        });
    signIn->SetDefault(true);
    // Submitting the field goes through the button's click, so both ways of starting run the same
    // code.
    view->m_inputID->SetOnSubmit([signIn](const std::string&) { signIn->Click(); });

    rt::GameObject* links = ui::Node(root, "Links", 0, 500);
    ui::MakeButton(
        links, "BtnLanguage", ui::Txt("Language", "Language"), -160, 0, 280, 64,
        [] { Open(POPUP_TYPE::SELECT_LANGUAGE); }, ui::ButtonStyle::Plain);
    ui::MakeButton(
        links, "BtnPrivacy", ui::Txt("Option_Privacy", "Privacy Policy"), 160, 0, 280, 64,
        [] { Open(POPUP_TYPE::PRIVACY_POLICY); }, ui::ButtonStyle::Plain);
    // Has to come last, when the pointers to the sign-in controls have been set.
    view->DisableAllLoginBtn();
    return view;
}

// The view must sit below an object with a Scene_Login, or there is no state to find. The LOGIN
// entry is read whichever state the scene is in, and the cast yields null if the entry is empty or
// of another type, so callers have to check the result.
LoginState* UIScene_Login::State() const {
    auto* scene = GetGameObject().GetComponentInParent<Scene_Login>();
    if (!scene) return nullptr;
    return dynamic_cast<LoginState*>(
        scene->m_states[static_cast<std::size_t>(Scene_Login::LOGINSTATE::LOGIN)]);
}

// Covers the sign-in controls only; the language and privacy links stay usable.
void UIScene_Login::DisableAllLoginBtn() {
    for (rt::GameObject* control :
         {m_loginBtnGoogle, m_loginBtnGameCenter, m_loginBtnFaceBook, m_loginPC, m_loginBtnGuest})
        Util::SetActiveObject(control, false);
}

void UIScene_Login::InitIOS() {
    Util::SetActiveObject(m_loginBtnGameCenter, true);
    Util::SetActiveObject(m_loginBtnGuest, true);
}

void UIScene_Login::InitAndroid() {
    Util::SetActiveObject(m_loginBtnGoogle, true);
    Util::SetActiveObject(m_loginBtnGuest, true);
}

void UIScene_Login::InitPC(const std::string& lastId) {
    Util::SetActiveObject(m_loginPC, true);
    if (m_inputID) m_inputID->SetText(lastId);
    // The social sign-in under the id panel: offered when the build has a social network, and
    // otherwise shown dimmed with the reason in its caption.
    if (m_loginBtnFaceBook) {
        const bool available = FacebookManager::Available();
        m_loginBtnFaceBook->SetLocalPosition(0, 190);
        if (auto* button = m_loginBtnFaceBook->GetComponent<rt::Button>()) {
            button->SetEnabled(available);
            if (rt::Label* caption = ui::ButtonLabel(button)) {
                caption->SetText(available ? ui::Txt("Login_Facebook", "Sign in with Facebook")
                                           : ui::Txt("Login_FacebookNotAvailable",
                                                     "Facebook sign-in is not available here"));
                // The longer reason in the small size, clear of the button's edges.
                caption->SetFontSize(available ? ui::text::Body : ui::text::Small);
                caption->GetGameObject().SetSize(available ? 544 : 500, 80);
            }
        }
        Util::SetActiveObject(m_loginBtnFaceBook, true);
    }
}

void UIScene_Login::ShowLogo(bool shown) {
    Util::SetActiveObject(m_logo, shown);
}

void UIScene_Login::SetStatus(const std::string& text) {
    // Replaces the previous message; nothing here clears it after a time, so the caller has to do
    // so with another call.
    if (m_status) m_status->SetText(text);
}
