#pragma once
// The social network of a build that has none (the desktop's): it initialises, reports no
// login, and answers every login and graph request with the same "not available" error, so the
// screens can say so in words.
#include "platform/ISocialKit.h"

namespace platform {

class UnavailableSocialKit : public ISocialKit {
public:
    static constexpr const char* NotAvailable = "The social network is not available on this device";

    bool Available() const override { return false; }
    void Init(std::function<void()> onInitComplete) override {
        m_initialized = true;
        if (onInitComplete) onInitComplete();
    }
    bool IsInitialized() const override { return m_initialized; }
    bool IsLoggedIn() const override { return false; }
    void LogInWithReadPermissions(
        const std::vector<std::string>&,
        std::function<void(const std::optional<SocialLoginResult>&)> onResult) override {
        if (onResult) onResult(SocialLoginResult{NotAvailable, false, ""});
    }
    void LogOut() override {}
    std::string AccessTokenUserId() const override { return {}; }
    void GraphGet(const std::string&, std::function<void(const SocialGraphResult&)> onResult) override {
        if (onResult) onResult(SocialGraphResult{NotAvailable, ""});
    }

private:
    bool m_initialized = false;
};

}  // namespace platform
