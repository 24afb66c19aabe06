#pragma once
// What the login scene is given by the build: where the live-server lookup asks, the
// play-services sign-in, and whether a stored desktop id signs in by itself.
#include <functional>
#include <memory>
#include <string>

// The play-services kit as the login sees it; a build without one has none.
class IPlayServicesAuth {
public:
    virtual ~IPlayServicesAuth() = default;
    // Signs the local user in and reports once, on the main thread.
    virtual void Authenticate(std::function<void(bool success)> onResult) = 0;
    virtual std::string UserId() const = 0;
    virtual void SignOut() = 0;
};

struct LoginSettings {
    // The load-balancer web endpoint ("http://host:port"); empty: the packaged content server.
    std::string loadBalancerUrl;
    std::shared_ptr<IPlayServicesAuth> playServices;
    // A desktop start with a stored id signs in with it at once, as a phone repeats its last
    // method; off, the panel waits for its button.
    bool autoSignInStoredPcId = true;
    // The update prompt's confirm: the application's store page, then quitting (quits when unset).
    std::function<void()> goToStoreForUpdate;
};
