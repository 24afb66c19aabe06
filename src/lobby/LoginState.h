#pragma once
// The login state: prepares the tables, the connection object and the sound options, picks the
// sign-in method stored from the last run (or lets the user choose), obtains the platform id,
// looks up the live channel server when the live server is selected, and connects. The server's
// answers do the rest (UserMessageHandler).
#include <optional>
#include <string>
#include <string_view>

#include "lobby/ILoginState.h"
#include "runtime/Routine.h"

namespace rt {
class InputField;
}

class LoginState : public ILoginState {
public:
    enum class STATE { WAIT_LOGIN_LOGO = 0, WAIT_NEXT = 1 };
    enum class LoginStep {
        CheckAutoLogin = 0,
        SelectLanguage = 1,
        ConnectAccount = 2,
        ConnectAccount_PCID = 3
    };

    // The answer of the live-server lookup; a missing field reads as 0 or empty.
    struct ServerInfoJson {
        int result = 0;
        int port = 0;
        int serverId = 0;
        std::string serverName;
        std::string url;
        std::string msg;
    };
    // The lookup's text as the load balancer sends it: backslashes dropped, one pair of enclosing
    // quotes removed. Empty when it is not a JSON object (the attempt then counts as failed).
    static std::optional<ServerInfoJson> ParseServerInfo(std::string text);

    static constexpr std::string_view LookupPath = "/api/lb";
    static constexpr float LookupRetrySeconds = 0.5f;

    void EnterState() override;
    void UpdateEx() override;
    void ExitState() override {}

    void SetLoginStep(LoginStep step);
    void CheckAutoLogin();
    void SelectedLanguage();
    void LoginSocial();
    void OnSignInResult(bool success);
    void LoginSocial_FaceBook();
    void LoginSuccessFaceBook(bool success);
    void LoginSocial_Guest();
    void LoginSocial_GuestID(const std::string& userId);
    void LoginPC(rt::InputField* field);
    void RequestLogin(const std::string& platformID);
    void CompleteFaceBookLogin(bool) { m_waittingFBLoginResult = false; }
    // The sign-in controls of this build again, after a failed connection or a refused login.
    void ShowSignInControls();
    // From a new account's profile back to the way in: the connection is closed and the desktop
    // panel shows the id just tried, to be corrected.
    void BackFromNewProfile();

    STATE state = STATE::WAIT_LOGIN_LOGO;
    float m_loginStartTime = 0;
    float m_waitLoginLogoTime = 1.2f;
    bool m_waittingFBLoginResult = true;
    // Lookups made in this state, the failed ones included.
    int m_lookupAttempts = 0;

private:
    rt::Routine ProcessLoginRequest(std::string platformID);
    rt::Routine GetLiveServerInfo();
    // The sign-in controls again once a connection attempt has failed, so the user can retry.
    rt::Routine WatchConnection();
};
