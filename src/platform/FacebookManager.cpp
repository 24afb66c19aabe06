/*
 * Runs the social login over the platform's kit and keeps the answers in one shared State.
 * LoginSocial_FaceBook initialises the kit if needed and logs in; HandleLoginResult sorts the
 * answer and, on success, requests profile and friends before the stored callback hears of it. The
 * graph answers arrive in lambdas that parse JSON without exceptions and fill the shared profile
 * or lists. A usable profile also starts both friend requests and the picture download, whose end
 * is reported to PlatformHost with or without a picture.
 */
#include "platform/FacebookManager.h"

#include <cctype>

#include <nlohmann/json.hpp>

#include "platform/PlatformConfig.h"
#include "platform/PlatformHost.h"
#include "platform/PlatformKits.h"
#include "platform/PlatformLog.h"
#include "runtime/Routine.h"
#include "runtime/Runtime.h"
#include "runtime/Shared.h"
#include "shell/DebugUtil.h"
#include "shell/SW_TAG.h"

using platform::PLATFORM;
using platform::ShortHash;

namespace {

using nlohmann::json;

// Holds the picture download's routine on the persistent manager object.
class SocialPictureLoader : public rt::Component {
public:
    // The url is taken by value because the coroutine keeps its parameters while suspended, when
    // the caller's string is gone. Without a client, after a failed download or with an
    // undecodable picture, photoImage keeps its earlier value, and UserPhotoComplete is still
    // called so that nobody waits on.
    rt::Routine Download(std::string url) {
        rt::IHttpClient* http = GetRuntime().Http();
        std::shared_ptr<rt::HttpTransfer> transfer = http ? http->Get(url) : nullptr;
        if (transfer) co_await transfer;
        if (transfer && transfer->Response().Ok()) {
            rt::Picture picture = transfer->DecodePicture();
            if (picture.width > 0 && picture.height > 0)
                FacebookManager::me().photoImage = std::move(picture);
            else
                DebugUtil::Warning(PLATFORM, "[FB] The picture could not be decoded");
        } else if (transfer) {
            DebugUtil::Warning(PLATFORM, "[FB] The picture download failed: {0}",
                               base::Excerpt(transfer->Response().error));
        }
        PlatformHost::Get().UserPhotoComplete();
    }
};

// The bytes are passed as unsigned char because std::isspace is undefined for negative values
// other than EOF.
std::string Trim(std::string text) {
    const auto space = [](unsigned char c) { return std::isspace(c) != 0; };
    while (!text.empty() && space(static_cast<unsigned char>(text.back()))) text.pop_back();
    std::size_t start = 0;
    while (start < text.size() && space(static_cast<unsigned char>(text[start]))) ++start;
    return text.substr(start);
}

// Percent-escapes everything but unreserved characters, so a kit's id stays one path segment.
std::string EscapeSegment(std::string_view text) {
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out.push_back(char(c));
        } else {
            // Each byte becomes a percent sign and two hex digits, high half first: '/' is 0x2F,
            // so 2 and 15 give "%2F".
            out.push_back('%');
            out.push_back(Hex[c >> 4]);
            out.push_back(Hex[c & 15]);
        }
    }
    return out;
}

// A missing member or one of another type gives an empty string; get<std::string> would throw on a
// number, for instance.
std::string Text(const json& object, const char* key) {
    auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// The login answer as the log may show it: its kind and a hash of its text, which carries the
// access token and the user id.
std::string Redacted(const std::string& prefix, const std::string& raw) {
    return prefix + "<" + std::to_string(raw.size()) + " bytes, " + ShortHash(raw) + ">";
}

// The order of the tests decides: an error outranks a cancellation, which outranks an empty
// result. Only a non-empty answer with neither counts as success.
void HandleLoginResult(const std::optional<platform::SocialLoginResult>& result) {
    FacebookManager::State& state = FacebookManager::Shared();
    if (!result) {
        state.LastResponse = "[FB] Null Response\n";
        DebugUtil::Log(PLATFORM, state.LastResponse);
        return;
    }
    std::string status;
    // Kept apart from LastResponse, which holds the raw text; for a cancelled or successful login
    // the log gets the shortened form instead.
    std::string logged;
    bool success = false;
    if (!result->error.empty()) {
        state.LastResponse = "Error Response:\n" + result->error;
        status = "Error - Check log for details";
        logged = state.LastResponse;
    } else if (result->cancelled) {
        state.LastResponse = "Cancelled Response:\n" + result->rawResult;
        status = "Cancelled - Check log for details";
        logged = Redacted("Cancelled Response:\n", result->rawResult);
    } else if (result->rawResult.empty()) {
        state.LastResponse = "Empty Response\n";
        logged = state.LastResponse;
    } else {
        state.LastResponse = "Success Response:\n" + result->rawResult;
        status = "Success - Check log for details";
        logged = Redacted("Success Response:\n", result->rawResult);
        success = true;
    }
    DebugUtil::Log(PLATFORM, "[FB] HandleResult result = {0},\n Status = {1},\n LastResponse = {2}",
                   success ? "success" : "failure", status, logged);
    if (!success) {
        FacebookManager::Logout();
        // Calls a copy, so the function stays alive even if it starts another login that replaces
        // the stored one. Logout comes first, so the callback finds the session already ended.
        if (auto callback = state.m_loginSuccessCallBack) callback(false);
        return;
    }
    PlatformHost::Get().SetFriendPlatformFacebook(true);
    FacebookManager::GetProfile([] {
        const FacebookManager::User& me = FacebookManager::me();
        PlatformHost::Get().MyBuddyIdRegist(3, me.id, me.photo());
    });
    // Nothing makes this answer wait for the profile's, so the login callback cannot count on me()
    // being filled.
    FacebookManager::GetFriends([] {
        if (auto callback = FacebookManager::Shared().m_loginSuccessCallBack) callback(true);
    });
}

}  // namespace

FacebookManager::State& FacebookManager::Shared() {
    return rt::SharedInstance<State>();
}

std::string FacebookManager::PictureAddress(const std::string& id) {
    // An id of "a/b" gives the path "/a%2Fb/picture" after the host.
    return PlatformConfig::Loaded().graphHost + "/" + EscapeSegment(id) + "/picture";
}

std::string FacebookManager::User::photo() const {
    return PictureAddress(id);
}

std::string FacebookManager::SocialFriend::photo() const {
    return PictureAddress(id);
}

bool FacebookManager::IsWebAddress(std::string_view url) {
    std::string lower;
    // Eight characters cover the longer scheme, and substr simply yields fewer for a shorter url.
    for (char c : url.substr(0, 8)) lower.push_back(char(std::tolower(static_cast<unsigned char>(c))));
    std::size_t hostStart = 0;
    if (lower.rfind("https://", 0) == 0)
        hostStart = 8;
    else if (lower.rfind("http://", 0) == 0)
        hostStart = 7;
    else
        return false;
    if (url.size() <= hostStart) return false;
    const char first = url[hostStart];
    if (first == '/' || first == '?' || first == '#') return false;
    // Refuses the space and the control characters below it. Without the cast, bytes above 127
    // would be negative where char is signed and be refused too.
    for (char c : url)
        if (static_cast<unsigned char>(c) <= ' ') return false;
    return true;
}

bool FacebookManager::Available() {
    return PlatformKits::Get().Social().Available();
}

bool FacebookManager::IsLoggedIn() {
    return PlatformKits::Get().Social().IsLoggedIn();
}

std::string FacebookManager::AccessTokenUserId() {
    return PlatformKits::Get().Social().AccessTokenUserId();
}

void FacebookManager::LoginSocial_FaceBook(std::function<void(bool)> callback) {
    platform::ISocialKit& kit = PlatformKits::Get().Social();
    // With a session already open, the callback is neither stored nor called.
    if (kit.IsLoggedIn()) return;
    Shared().m_loginSuccessCallBack = std::move(callback);
    // Captures nothing and fetches the kit again, so Init may run it after this function has
    // returned.
    const auto logIn = [] {
        PlatformKits::Get().Social().LogInWithReadPermissions(Shared().readPermissions, HandleLoginResult);
    };
    if (kit.IsInitialized())
        logIn();
    else
        kit.Init(logIn);
}

// Also runs after a failed or cancelled login, so it has to cope with there being no session to
// end.
void FacebookManager::Logout() {
    platform::ISocialKit& kit = PlatformKits::Get().Social();
    if (kit.IsInitialized()) {
        kit.LogOut();
        PlatformHost::Get().SetFriendPlatformFacebook(false);
    }
    DebugUtil::Log(PLATFORM, "[FB] CallFBLogout IsLoggedIn = {0}, IsInitialized = {1}",
                   kit.IsLoggedIn() ? "True" : "False", kit.IsInitialized() ? "True" : "False");
}

void FacebookManager::GetProfile(Callback callback) {
    PlatformKits::Get().Social().GraphGet(
        "me?fields=id,name,email", [callback](const platform::SocialGraphResult& r) {
            if (r.error.empty() && !r.rawResult.empty()) {
                // With exceptions switched off, malformed text gives a discarded value, for which
                // is_object() is false. The friend requests rely on the same.
                json answer = json::parse(r.rawResult, nullptr, false);
                if (answer.is_object()) {
                    User& me = FacebookManager::me();
                    me.name = Text(answer, "name");
                    me.id = Text(answer, "id");
                    DebugUtil::Log(PLATFORM, "[FB] Profile of {0}", ShortHash(me.id));
                    GetFriends(nullptr);
                    GetInvitableFriends(nullptr);
                    // Must come after me.id is set, as the picture's address is built from it.
                    DownloadImg();
                } else {
                    DebugUtil::Warning(PLATFORM, "[FB] The profile answer is not a JSON object");
                }
            } else if (!r.error.empty()) {
                DebugUtil::Warning(PLATFORM, "[FB] Profile request failed: {0}", base::Excerpt(r.error));
            }
            // Runs after a failed request as well, so it means that the request has ended, not
            // that the profile was filled.
            if (callback) callback();
        });
}

void FacebookManager::GetFriends(Callback callback) {
    platform::ISocialKit& kit = PlatformKits::Get().Social();
    // Without a session the callback still runs, at once, and the list stays as it was.
    if (!kit.IsLoggedIn()) {
        if (callback) callback();
        return;
    }
    kit.GraphGet("me/friends", [callback](const platform::SocialGraphResult& r) {
        std::vector<SocialFriend>& list = FacebookManager::friends();
        // Cleared before the answer is checked, so a failed request leaves an empty list rather
        // than outdated friends.
        list.clear();
        if (r.error.empty() && !r.rawResult.empty()) {
            json answer = json::parse(r.rawResult, nullptr, false);
            // contains() is asked first because operator[] on a non-const object would insert a
            // null member for a missing key.
            const json* data = answer.is_object() && answer.contains("data") ? &answer["data"] : nullptr;
            if (data && data->is_array())
                for (const json& item : *data)
                    if (item.is_object()) list.push_back(SocialFriend{Text(item, "id"), Text(item, "name")});
        }
        if (callback) callback();
    });
}

void FacebookManager::GetInvitableFriends(Callback callback) {
    platform::ISocialKit& kit = PlatformKits::Get().Social();
    if (!kit.IsLoggedIn()) return;
    kit.GraphGet(
        "me/invitable_friends?fields=id,name,picture", [callback](const platform::SocialGraphResult& r) {
            std::vector<InvitableFriend>& list = FacebookManager::invitableFriends();
            list.clear();
            if (r.error.empty() && !r.rawResult.empty()) {
                json answer = json::parse(r.rawResult, nullptr, false);
                const json* data = answer.is_object() && answer.contains("data") ? &answer["data"] : nullptr;
                if (data && data->is_array()) {
                    for (const json& item : *data) {
                        if (!item.is_object()) continue;
                        InvitableFriend f{Text(item, "id"), Text(item, "name"), std::nullopt};
                        const json* picture = item.contains("picture") ? &item["picture"] : nullptr;
                        // The address lies nested as picture.data.url. If either object is
                        // missing, photo stays nullopt and the friend is listed all the same.
                        if (picture && picture->is_object() && picture->contains("data") &&
                            (*picture)["data"].is_object())
                            f.photo = Text((*picture)["data"], "url");
                        list.push_back(std::move(f));
                    }
                }
            }
            if (callback) callback();
        });
}

void FacebookManager::DownloadImg() {
    const std::string url = Trim(me().photo());
    rt::GameObject* manager = nullptr;
    if (rt::Runtime* runtime = rt::Runtime::Current()) manager = runtime->FindWithTag(SW_TAG::MANAGER);
    if (!IsWebAddress(url) || !manager) {
        // Nothing to fetch from (not a web address, no graph host): the photo is as done as it gets.
        DebugUtil::Warning(PLATFORM, "[FB] The picture address is not a web address; no picture is fetched");
        PlatformHost::Get().UserPhotoComplete();
        return;
    }
    // Reuses the loader of an earlier download, so repeated logins do not pile up components on
    // the manager.
    auto* loader = manager->GetComponent<SocialPictureLoader>();
    if (!loader) loader = manager->AddComponent<SocialPictureLoader>();
    loader->StartRoutine(loader->Download(url));
}
