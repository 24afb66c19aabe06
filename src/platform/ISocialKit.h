#pragma once
// What the social-network adapter (FacebookManager) needs of a social-network kit. The desktop
// build has no social network (UnavailableSocialKit); FileSocialKit answers from a JSON file
// for tests and demonstrations. Answers come on the main thread.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct SocialLoginResult {
    std::string error;  // empty on success
    bool cancelled = false;
    std::string rawResult;  // the kit's answer text
};

struct SocialGraphResult {
    std::string error;
    std::string rawResult;  // JSON
};

class ISocialKit {
public:
    virtual ~ISocialKit() = default;
    // False on a build without a social network: its screens say so instead of failing.
    virtual bool Available() const = 0;
    virtual void Init(std::function<void()> onInitComplete) = 0;
    virtual bool IsInitialized() const = 0;
    virtual bool IsLoggedIn() const = 0;
    // The answer is none when the kit gave no answer at all.
    virtual void LogInWithReadPermissions(
        const std::vector<std::string>& permissions,
        std::function<void(const std::optional<SocialLoginResult>&)> onResult) = 0;
    virtual void LogOut() = 0;
    // The user id of the current access token; empty when logged out.
    virtual std::string AccessTokenUserId() const = 0;
    virtual void GraphGet(const std::string& path,
                          std::function<void(const SocialGraphResult&)> onResult) = 0;
};

}  // namespace platform
