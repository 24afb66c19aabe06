#pragma once
// A social network answered from a JSON file, for tests and demonstrations (`--social-kit FILE`):
//
//   { "user": { "id": "1001", "name": "Ann" },
//     "friends": [ { "id": "1002", "name": "Bob" } ],
//     "invitableFriends": [ { "id": "i-1", "name": "Cat", "picture": "https://example.org/cat.png" } ],
//     "login": "success" }            // or "cancel", "error", "none" (no answer at all)
//
// Login answers with the user's id as the access token's; the graph paths the adapter asks for
// answer in the social network's shapes ("data" arrays, "picture" → "data" → "url"). Answers
// come at once, on the main thread.
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/ISocialKit.h"

namespace platform {

class FileSocialKit : public ISocialKit {
public:
    struct Person {
        std::string id;
        std::string name;
        std::optional<std::string> picture;
    };
    enum class LoginAnswer { Success, Cancel, Error, None };

    // The kit of a file's text, or why it cannot be one.
    static std::variant<FileSocialKit, std::string> FromText(std::string_view text);
    static std::variant<FileSocialKit, std::string> FromFile(const std::string& path);

    bool Available() const override { return true; }
    void Init(std::function<void()> onInitComplete) override;
    bool IsInitialized() const override { return m_initialized; }
    bool IsLoggedIn() const override { return m_loggedIn; }
    void LogInWithReadPermissions(
        const std::vector<std::string>& permissions,
        std::function<void(const std::optional<SocialLoginResult>&)> onResult) override;
    void LogOut() override { m_loggedIn = false; }
    std::string AccessTokenUserId() const override { return m_loggedIn ? user.id : std::string(); }
    void GraphGet(const std::string& path, std::function<void(const SocialGraphResult&)> onResult) override;

    Person user;
    std::vector<Person> friends;
    std::vector<Person> invitableFriends;
    LoginAnswer login = LoginAnswer::Success;
    std::vector<std::string> grantedPermissions;  // what the last login asked for

private:
    bool m_initialized = false;
    bool m_loggedIn = false;
};

}  // namespace platform
