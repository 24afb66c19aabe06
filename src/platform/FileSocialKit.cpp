/*
 * Parses a JSON description of one user and their friends into a kit, then answers login and graph
 * requests from it without any network. Parsing reports a failure as text in the variant's other
 * alternative, so a caller gets a kit only when the checks have passed. Login sets the logged-in
 * flag, and graph requests give data only while that flag is set, so a caller must log in first.
 * Callbacks run inside the call that takes them, before it returns.
 */
#include "platform/FileSocialKit.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace platform {
namespace {

using nlohmann::json;

// Returns the reason for a refusal, or nullopt once out is filled. An empty id is refused but an
// empty name passes. On a bad picture, out already holds the id and name, so callers must drop it
// on error.
std::optional<std::string> ReadPerson(const json& j, FileSocialKit::Person& out) {
    if (!j.is_object()) return "a person is not an object";
    const auto id = j.find("id");
    const auto name = j.find("name");
    if (id == j.end() || !id->is_string() || id->get<std::string>().empty())
        return "a person has no \"id\" text";
    if (name == j.end() || !name->is_string()) return "a person has no \"name\" text";
    out.id = id->get<std::string>();
    out.name = name->get<std::string>();
    if (auto picture = j.find("picture"); picture != j.end()) {
        if (!picture->is_string()) return "a \"picture\" is not a text";
        out.picture = picture->get<std::string>();
    }
    return std::nullopt;
}

// A missing key is no error and leaves out as it was, so both friend lists are optional. The first
// bad entry ends the reading, with a message such as: friends: a person has no "name" text.
std::optional<std::string> ReadList(const json& root, const char* key,
                                    std::vector<FileSocialKit::Person>& out) {
    auto it = root.find(key);
    if (it == root.end()) return std::nullopt;
    if (!it->is_array()) return std::string("\"") + key + "\" is not a list";
    for (const json& item : *it) {
        FileSocialKit::Person person;
        if (auto error = ReadPerson(item, person)) return std::string(key) + ": " + *error;
        out.push_back(std::move(person));
    }
    return std::nullopt;
}

json People(const std::vector<FileSocialKit::Person>& people, bool withPicture) {
    json data = json::array();
    for (const auto& p : people) {
        json item = {{"id", p.id}, {"name", p.name}};
        // Each inner pair starts with a text, so the braces build nested objects, not arrays. A
        // person without a picture lacks the key altogether.
        if (withPicture && p.picture) item["picture"] = {{"data", {{"url", *p.picture}}}};
        data.push_back(std::move(item));
    }
    return json{{"data", std::move(data)}};
}

}  // namespace

std::variant<FileSocialKit, std::string> FileSocialKit::FromText(std::string_view text) {
    // The false argument turns exceptions off, so bad JSON comes back as a discarded value that
    // has to be tested before use.
    json root = json::parse(text, nullptr, false);
    if (root.is_discarded()) return std::string("not JSON");
    if (!root.is_object()) return std::string("not a JSON object");
    FileSocialKit kit;
    auto user = root.find("user");
    if (user == root.end()) return std::string("no \"user\"");
    if (auto error = ReadPerson(*user, kit.user)) return "user: " + *error;
    if (auto error = ReadList(root, "friends", kit.friends)) return *error;
    if (auto error = ReadList(root, "invitableFriends", kit.invitableFriends)) return *error;
    // Without this key the kit keeps its default answer, Success; an unknown word refuses the
    // whole text instead of falling back to it.
    if (auto login = root.find("login"); login != root.end()) {
        const std::string answer = login->is_string() ? login->get<std::string>() : "";
        if (answer == "success")
            kit.login = LoginAnswer::Success;
        else if (answer == "cancel")
            kit.login = LoginAnswer::Cancel;
        else if (answer == "error")
            kit.login = LoginAnswer::Error;
        else if (answer == "none")
            kit.login = LoginAnswer::None;
        else
            return std::string("\"login\" is none of success, cancel, error, none");
    }
    return kit;
}

std::variant<FileSocialKit, std::string> FileSocialKit::FromFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return "cannot read " + path;
    std::ostringstream text;
    text << in.rdbuf();
    auto kit = FromText(text.str());
    if (auto* error = std::get_if<std::string>(&kit)) return path + ": " + *error;
    return kit;
}

void FileSocialKit::Init(std::function<void()> onInitComplete) {
    m_initialized = true;
    if (onInitComplete) onInitComplete();
}

void FileSocialKit::LogInWithReadPermissions(
    const std::vector<std::string>& permissions,
    std::function<void(const std::optional<SocialLoginResult>&)> onResult) {
    // Recorded before the answer is chosen, so a cancelled or refused login also shows what was
    // asked for.
    grantedPermissions = permissions;
    std::optional<SocialLoginResult> answer;
    // Only Success touches the logged-in flag, so a cancel or error after an earlier success
    // leaves the user logged in. None leaves the answer unset, yet the callback still runs, with
    // nullopt.
    switch (login) {
        case LoginAnswer::Success:
            m_loggedIn = true;
            answer = SocialLoginResult{
                "", false, json{{"user_id", user.id}, {"access_token", "file-" + user.id}}.dump()};
            break;
        case LoginAnswer::Cancel:
            answer = SocialLoginResult{"", true, json{{"cancelled", true}}.dump()};
            break;
        case LoginAnswer::Error:
            answer = SocialLoginResult{"The social network refused the login", false, ""};
            break;
        case LoginAnswer::None:
            break;
    }
    if (onResult) onResult(answer);
}

void FileSocialKit::GraphGet(const std::string& path,
                             std::function<void(const SocialGraphResult&)> onResult) {
    // The path must match one of three texts exactly, field list included: "me?fields=id,name"
    // ends as an unknown path. The login test comes first, so while logged out even an unknown
    // path answers "Not logged in".
    SocialGraphResult result;
    if (!m_loggedIn)
        result.error = "Not logged in";
    else if (path == "me?fields=id,name,email")
        result.rawResult = json{{"id", user.id}, {"name", user.name}}.dump();
    else if (path == "me/friends")
        result.rawResult = People(friends, false).dump();
    else if (path == "me/invitable_friends?fields=id,name,picture")
        result.rawResult = People(invitableFriends, true).dump();
    else
        result.error = "Unknown graph path";
    if (onResult) onResult(result);
}

}  // namespace platform
