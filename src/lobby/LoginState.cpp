#include "lobby/LoginState.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "base/Log.h"
#include "lobby/Scene_Login.h"
#include "lobby/UIScene_Login.h"
#include "match_ui/MatchUIBuilder.h"
#include "network/Channel_Sender.h"
#include "network/NetworkHandler.h"
#include "platform/FacebookManager.h"
#include "platform/GoogleADMobManager.h"
#include "runtime/IHttpClient.h"
#include "runtime/InputField.h"
#include "runtime/Runtime.h"
#include "shell/DebugUtil.h"
#include "shell/MainUserDataInfo.h"
#include "shell/OptionManager.h"
#include "shell/PlatformManager.h"
#include "shell/TableLoaderManager.h"
#include "shell/Util.h"
#include "ui/UIHandler_LoadingPopup.h"
#include "ui/UIHandler_MsgBox.h"
#include "ui/UIPopupHandler.h"

namespace {

// Without a message box in the scene the message goes to the log, so it is not lost.
void ErrorBox(const std::string& message) {
    if (UIHandler_MsgBox* box = UIHandler_MsgBox::Get()) {
        box->SetConfirmBox(ui::Txt("Error", "Error"), message);
        return;
    }
    DebugUtil::Warning("Error : {0}", message);
}

UIHandler_LoadingPopup* Loading() {
    return UIHandler_LoadingPopup::Get();
}

}  // namespace

// Accepts the record either as a plain JSON object or wrapped in a JSON string: "{\"port\":9000}"
// with its outer quotes becomes {"port":9000} once the backslashes and then the quotes are
// removed. The result is nullopt when the text is not a JSON object; a single absent or wrongly
// typed field gives 0 or an empty string instead.
std::optional<LoginState::ServerInfoJson> LoginState::ParseServerInfo(std::string text) {
    std::erase(text, '\\');
    // The length test keeps a lone quote, which is both front and back, from counting as a pair;
    // its 1 - 2 would wrap around in the unsigned size.
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') text = text.substr(1, text.size() - 2);
    // The last argument turns exceptions off, so malformed text comes back as a discarded value
    // for the next line to test.
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) return std::nullopt;
    ServerInfoJson info;
    // Nothing is converted: a port sent as "9000" in quotes or as 9000.5 reads as 0.
    auto integer = [&json](const char* key) {
        const auto it = json.find(key);
        return it != json.end() && it->is_number_integer() ? it->get<int>() : 0;
    };
    auto string = [&json](const char* key) {
        const auto it = json.find(key);
        return it != json.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    info.result = integer("result");
    info.port = integer("port");
    info.serverId = integer("serverId");
    info.serverName = string("serverName");
    info.url = string("url");
    info.msg = string("msg");
    return info;
}

// The options are initialised before the wait begins, since CheckAutoLogin reads the stored ids
// from them when it ends.
void LoginState::EnterState() {
    if (TableLoaderManager* tables = TableLoaderManager::Get()) tables->LoadAllTables();
    if (NetworkHandler* network = NetworkHandler::Get()) network->Initialize();
    if (OptionManager* options = OptionManager::Get()) options->Initialize();
    state = STATE::WAIT_LOGIN_LOGO;
    m_loginStartTime = GetRuntime().Time();
}

void LoginState::UpdateEx() {
    if (state != STATE::WAIT_LOGIN_LOGO) return;
    if (GetRuntime().Time() - m_loginStartTime > m_waitLoginLogoTime) {
        state = STATE::WAIT_NEXT;
        CheckAutoLogin();
        return;
    }
    // A resting window sleeps until the first frame past the pause, not a poll later.
    GetRuntime().WakeIn(m_loginStartTime + m_waitLoginLogoTime - GetRuntime().Time() + PastDeadline);
}

void LoginState::SetLoginStep(LoginStep step) {
    switch (step) {
        case LoginStep::CheckAutoLogin:
            CheckAutoLogin();
            break;
        case LoginStep::SelectLanguage:
            SelectedLanguage();
            break;
        case LoginStep::ConnectAccount_PCID: {
            // The id just tried (not stored until the server accepts it), else the stored one.
            const OptionManager* options = OptionManager::Get();
            const PlatformManager* platform = PlatformManager::Get();
            std::string id = options ? options->GetLastLoginPCID() : std::string();
            if (platform && platform->m_signInType == PLATFORM_LOGINTYPE::PC_ID &&
                !platform->m_platformUserID.empty())
                id = platform->m_platformUserID;
            UIScene_Login* view = GetLoginUI();
            if (view && view->m_inputID && !view->m_inputID->Text().empty()) id = view->m_inputID->Text();
            if (view) view->InitPC(id);
            break;
        }
        case LoginStep::ConnectAccount:
            break;
    }
}

void LoginState::CheckAutoLogin() {
    PlatformManager* platform = PlatformManager::Get();
    const PLATFORM_LOGINTYPE type =
        platform ? platform->GetLastLoginPlatformType() : PLATFORM_LOGINTYPE::NONE;
    DebugUtil::Log("CheckAutoLogin : {0}", EnumUtil::Name(type));
    switch (type) {
        case PLATFORM_LOGINTYPE::PC_ID: {
            SetLoginStep(LoginStep::ConnectAccount_PCID);
            const OptionManager* options = OptionManager::Get();
            UIScene_Login* view = GetLoginUI();
            if (m_sceneLogin && m_sceneLogin->Settings().autoSignInStoredPcId && options &&
                !options->GetLastLoginPCID().empty() && view)
                LoginPC(view->m_inputID);
            break;
        }
        case PLATFORM_LOGINTYPE::GUEST: {
            const OptionManager* options = OptionManager::Get();
            LoginSocial_GuestID(options ? options->GetLastLoginGuestID() : std::string());
            break;
        }
        case PLATFORM_LOGINTYPE::FACEBOOK:
            // Without a social network now (a data folder from a build that had one) the way in
            // falls back to the controls, without a notice nobody asked for.
            if (FacebookManager::Available())
                LoginSocial_FaceBook();
            else
                ShowSignInControls();
            break;
        case PLATFORM_LOGINTYPE::GOOGLE:
        case PLATFORM_LOGINTYPE::GAMECENTER:
            LoginSocial();
            break;
        default: {
            // After a change of account the player chooses the way in (a phone would otherwise
            // sign in to play services unasked).
            const MainUserDataInfo* user = MainUserDataInfo::Get();
            if (user && user->isReLoginReq)
                ShowSignInControls();
            else
                SetLoginStep(LoginStep::SelectLanguage);
            break;
        }
    }
}

void LoginState::SelectedLanguage() {
    // A desktop gets the id panel and iOS its buttons, while other phones go straight to the
    // play-services sign-in.
    if (!Util::IsMobileMode()) {
        SetLoginStep(LoginStep::ConnectAccount_PCID);
    } else if (Util::IsIOS()) {
        if (UIScene_Login* view = GetLoginUI()) view->InitIOS();
    } else {
        LoginSocial();
    }
}

// The type is stored before the answer is known, so the next start tries the same method again
// even if this attempt is refused.
void LoginState::LoginSocial() {
    if (PlatformManager* platform = PlatformManager::Get())
        platform->SetLastLoginPlatformType(Util::IsAndroid() ? PLATFORM_LOGINTYPE::GOOGLE
                                                             : PLATFORM_LOGINTYPE::GAMECENTER);
    if (UIHandler_LoadingPopup* loading = Loading()) loading->ShowLoadingPopup();
    IPlayServicesAuth* services = m_sceneLogin ? m_sceneLogin->Settings().playServices.get() : nullptr;
    // The overlay is already up at this point. Going through OnSignInResult closes it and shows
    // the buttons, as a refusal from the kit would.
    if (!services) {
        // A build without the kit cannot sign in through it: the same as a refused sign-in.
        OnSignInResult(false);
        return;
    }
    // The answer may come much later; the weak reference and the IsDestroyed test drop it if this
    // state has been destroyed by then.
    services->Authenticate([self = rt::WeakRef<LoginState>(this)](bool success) {
        if (LoginState* login = self.Get(); login && !login->IsDestroyed()) login->OnSignInResult(success);
    });
}

void LoginState::OnSignInResult(bool success) {
    if (UIHandler_LoadingPopup* loading = Loading()) loading->CloseLoadingPopup();
    if (!success) {
        ErrorBox(Util::IsIOS() ? "For iphone and ipad users, turn on game center in the setting please."
                               : "Social OnSignInResult FAIL");
        // Another way in stays open: the guest button.
        if (UIScene_Login* view = GetLoginUI()) Util::IsIOS() ? view->InitIOS() : view->InitAndroid();
        return;
    }
    if (UIPopupHandler* popups = UIPopupHandler::Get()) popups->ClosePopup(POPUP_TYPE::CONNECT_ACCOUNT);
    DebugUtil::Warning("!!!!!!!!!!!!!!!!!!!!!!!!!!!! OnSignInResult : Success");
    // The kit is fetched again because this method receives only the outcome, not the user's id.
    IPlayServicesAuth* services = m_sceneLogin ? m_sceneLogin->Settings().playServices.get() : nullptr;
    RequestLogin(services ? services->UserId() : std::string());
}

void LoginState::LoginSocial_FaceBook() {
    if (!FacebookManager::Available()) {
        // No social network on this device: said in words, and not stored as the way to sign in
        // next time.
        if (UIHandler_MsgBox* box = UIHandler_MsgBox::Get())
            box->SetConfirmBox(ui::Txt("Alert", "Notice"),
                               ui::Txt("Login_FacebookUnavailable",
                                       "Signing in with Facebook is not available on this device."));
        ShowSignInControls();
        return;
    }
    // Stored only after the availability test above, so a device without the social network keeps
    // its earlier method.
    if (PlatformManager* platform = PlatformManager::Get())
        platform->SetLastLoginPlatformType(PLATFORM_LOGINTYPE::FACEBOOK);
    FacebookManager::LoginSocial_FaceBook([self = rt::WeakRef<LoginState>(this)](bool success) {
        if (LoginState* login = self.Get(); login && !login->IsDestroyed())
            login->LoginSuccessFaceBook(success);
    });
}

void LoginState::LoginSuccessFaceBook(bool success) {
    if (!success) return;
    if (UIPopupHandler* popups = UIPopupHandler::Get()) popups->ClosePopup(POPUP_TYPE::CONNECT_ACCOUNT);
    RequestLogin(FacebookManager::AccessTokenUserId());
}

void LoginState::LoginSocial_Guest() {
    rt::IDevice* device = GetRuntime().Device();
    const std::string id = device ? device->UniqueIdentifier() : std::string();
    // Without a device id no request starts, and the stored login type and guest id stay as they
    // were.
    if (!id.empty()) LoginSocial_GuestID(id);
}

// Shared by the guest button and the automatic login. The buttons are disabled before the request
// starts, so that a second tap does not launch another login routine beside it; after a failed
// connection ShowSignInControls sets them up again.
void LoginState::LoginSocial_GuestID(const std::string& userId) {
    if (PlatformManager* platform = PlatformManager::Get())
        platform->SetLastLoginPlatformType(PLATFORM_LOGINTYPE::GUEST);
    if (OptionManager* options = OptionManager::Get()) options->SetLastLoginGuestID(userId);
    if (UIScene_Login* view = GetLoginUI()) view->DisableAllLoginBtn();
    RequestLogin(userId);
}

void LoginState::LoginPC(rt::InputField* field) {
    const std::string id = field ? field->Text() : std::string();
    if (id.empty()) {
        ErrorBox(ui::Txt("Login_IdEmpty", "Please enter an id to sign in."));
        return;
    }
    // Stored once the server accepts it (or the account is made): a mistyped id that never
    // was an account is not the next start's.
    if (PlatformManager* platform = PlatformManager::Get())
        platform->m_signInType = PLATFORM_LOGINTYPE::PC_ID;
    if (UIScene_Login* view = GetLoginUI()) view->DisableAllLoginBtn();
    RequestLogin(id);
}

void LoginState::RequestLogin(const std::string& platformID) {
    StartRoutine(ProcessLoginRequest(platformID));
}

// Differs from SelectedLanguage on Android: it shows the buttons instead of starting a sign-in, so
// a failed attempt waits for the user and does not lead straight into the next one.
void LoginState::ShowSignInControls() {
    UIScene_Login* view = GetLoginUI();
    if (!view) return;
    if (!Util::IsMobileMode())
        SetLoginStep(LoginStep::ConnectAccount_PCID);
    else if (Util::IsIOS())
        view->InitIOS();
    else
        view->InitAndroid();
}

void LoginState::BackFromNewProfile() {
    // A fresh connection object for the next try, as on entering this state.
    if (NetworkHandler* network = NetworkHandler::Get()) {
        network->Close_Socket();
        network->Initialize();
    }
    PlatformManager* platform = PlatformManager::Get();
    UIScene_Login* view = GetLoginUI();
    if (!Util::IsMobileMode() && view) {
        view->InitPC(platform ? platform->m_platformUserID : std::string());
        return;
    }
    ShowSignInControls();
}

// The id is taken by value because the routine suspends several times; a reference could outlive
// the string of the caller, which has returned by then.
rt::Routine LoginState::ProcessLoginRequest(std::string platformID) {
    if (UIHandler_LoadingPopup* loading = Loading()) loading->ShowLoadingPopup_Small();
    if (UIScene_Login* view = GetLoginUI()) view->SetStatus(ui::Txt("Login_Connecting", "Connecting..."));
    co_await rt::NextFrame{};
    if (GoogleADMobManager* ads = GoogleADMobManager::Get()) ads->InitADMob();
    co_await rt::NextFrame{};
    NetworkHandler* network = NetworkHandler::Get();
    const ChannelInfo* entry = network ? network->Get_ChannelInfo() : nullptr;
    // Only an entry named after the Live server type needs the lookup. It is awaited, so
    // connecting starts only once the entry holds the address, port and server id that were found.
    if (entry && entry->serverName == EnumUtil::Name(SERVERTYPE::Live)) co_await GetLiveServerInfo();

    // The id is in place before the connection is requested.
    if (PlatformManager* platform = PlatformManager::Get()) platform->m_platformUserID = platformID;
    if (Channel_Sender* sender = Channel_Sender::Get()) sender->ConnectChannel_REQ();
    DebugUtil::Log(" !!!!!!!!!!!!!! RequestLogin : ");
    // Runs as a routine of its own, so the wait for the social network below does not delay the
    // reaction to a failed connection.
    StartRoutine(WatchConnection());

    const PlatformManager* platform = PlatformManager::Get();
    if (platform && platform->GetFriendPlatformType() == PLATFORM_LOGINTYPE::FACEBOOK) {
        // The social network's login refreshes the linked friends (nothing, and no answer, when
        // it is logged in already).
        m_waittingFBLoginResult = true;
        FacebookManager::LoginSocial_FaceBook([self = rt::WeakRef<LoginState>(this)](bool success) {
            if (LoginState* login = self.Get(); login && !login->IsDestroyed())
                login->CompleteFaceBookLogin(success);
        });
        // The limit matters because an existing login brings no answer: begun at time 20, the wait
        // ends at 23 even if the flag is still set.
        const float until = GetRuntime().Time() + 3.f;
        co_await rt::Until{
            [this, until] { return !m_waittingFBLoginResult || GetRuntime().Time() >= until; }};
    } else {
        co_await rt::NextFrame{};
    }
}

// Waits for the connection attempt to end, whichever way it went, then clears the status text and
// offers the controls again unless the socket is connected.
rt::Routine LoginState::WatchConnection() {
    co_await rt::NextFrame{};
    // The socket is looked up at every check instead of being held over the suspensions, so a
    // handler or socket that goes away meanwhile is seen as null. The lambda lives in the
    // routine's frame, which is why the condition below can capture it by reference.
    auto socket = [] {
        NetworkHandler* network = NetworkHandler::Get();
        return network ? network->Get_ChannelSocket() : nullptr;
    };
    // A missing socket also ends the wait; the test after it treats that as a failed connection.
    co_await rt::Until{[&socket] {
        const ChannelSocket* channel = socket();
        return !channel || !channel->IsConnecting();
    }};
    if (UIScene_Login* view = GetLoginUI()) view->SetStatus("");
    const ChannelSocket* channel = socket();
    // The sender has shown the connection error; the user tries again from the same controls.
    if (!channel || !channel->IsConnected()) ShowSignInControls();
}

// Repeats the lookup until a record with result 0 arrives, with a pause of LookupRetrySeconds
// after each failure and no limit on attempts. The login routine that awaits it stays suspended
// all that time, so no connection is requested before the lookup succeeds.
rt::Routine LoginState::GetLiveServerInfo() {
    std::string endpoint = m_sceneLogin ? m_sceneLogin->Settings().loadBalancerUrl : std::string();
    while (true) {
        ++m_lookupAttempts;
        rt::IHttpClient* http = GetRuntime().Http();
        auto transfer =
            http ? http->Get(endpoint + std::string(LookupPath), {{"Content-Type", "application/json"}}, 10.0)
                 : nullptr;
        // The client can be absent, which leaves the transfer null; that counts as a failed
        // attempt and is retried like the others.
        if (transfer) co_await transfer;
        if (!transfer) {
            // The response declared in the next condition stays in scope for the final else, which
            // reads its text.
            DebugUtil::Error("GetLiveServerInfo : no HTTP client");
        } else if (const rt::HttpResponse& response = transfer->Response(); !response.Ok()) {
            // The client's own error text is preferred; without one the status code is logged, for
            // example 503.
            DebugUtil::Error("GetLiveServerInfo : {0}",
                             response.error.empty() ? std::to_string(response.status) : response.error);
        } else {
            DebugUtil::Log("Form upload complete!");
            DebugUtil::Log("origin result Text {0}", base::Excerpt(response.text));
            const std::optional<ServerInfoJson> info = ParseServerInfo(response.text);
            if (!info) {
                // Not JSON at all: counted as a failed attempt, like a refusal.
                DebugUtil::Warning("GetLiveServerInfo : the answer is not a server record");
            } else if (info->result == 0) {
                NetworkHandler* network = NetworkHandler::Get();
                // The record's url goes into the entry's ip field. With no entry to fill, the
                // lookup still ends here.
                if (ChannelInfo* entry = network ? network->Get_ChannelInfo() : nullptr) {
                    entry->port = info->port;
                    entry->ip = info->url;
                    entry->serverid = info->serverId;
                }
                co_return;
            }
        }
        // The finished transfer is released before the pause, so its response is not held until
        // the next attempt.
        if (transfer) transfer.reset();
        co_await rt::Seconds{LookupRetrySeconds};
    }
}
