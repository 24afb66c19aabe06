#pragma once
// What the play-services adapter (SocialServiceManager) needs of a play-services kit: sign-in
// of the local user, one leaderboard, achievement progress and the kit's two screens. The
// desktop build's kit is LocalPlayServicesKit. Answers come on the main thread.
#include <functional>
#include <string>

namespace platform {

class IPlayServicesKit {
public:
    virtual ~IPlayServicesKit() = default;
    // The default client configuration, the debug log, and the kit as the active platform.
    virtual void Activate(bool debugLog) = 0;
    virtual void SetDefaultLeaderboardForUI(const std::string& leaderboardId) = 0;
    virtual void Authenticate(std::function<void(bool success)> onResult) = 0;
    virtual bool IsAuthenticated() const = 0;
    virtual std::string LocalUserId() const = 0;
    virtual void SignOut() = 0;
    virtual void ReportScore(long long score, const std::string& leaderboardId,
                             std::function<void(bool success)> onResult) = 0;
    virtual void ReportProgress(const std::string& achievementId, double percent,
                                std::function<void(bool success)> onResult) = 0;
    virtual void ShowLeaderboardUI() = 0;
    virtual void ShowAchievementsUI() = 0;
};

}  // namespace platform
