#pragma once
// The desktop build's play services: the local user is the signed-in account, and achievement
// progress and leaderboard scores are kept in the device's encrypted preference store. Its
// screens are the game's own popups (UIPopup_Achievements, UIPopup_Leaderboard). Answers come at
// once, on the main thread.
#include <string>
#include <vector>

#include "platform/IPlayServicesKit.h"

namespace rt {
class IPreferences;
}

namespace platform {

class LocalPlayServicesKit : public IPlayServicesKit {
public:
    // The best score of each account that reported one on this device, best first.
    struct ScoreEntry {
        std::string accountId;
        std::string nickname;
        long long score = 0;
    };
    static constexpr std::size_t LeaderboardSize = 50;

    void Activate(bool debugLog) override;
    void SetDefaultLeaderboardForUI(const std::string& leaderboardId) override {
        m_defaultLeaderboard = leaderboardId;
    }
    void Authenticate(std::function<void(bool success)> onResult) override;
    bool IsAuthenticated() const override { return !m_userId.empty(); }
    std::string LocalUserId() const override { return m_userId; }
    void SignOut() override;
    void ReportScore(long long score, const std::string& leaderboardId,
                     std::function<void(bool success)> onResult) override;
    void ReportProgress(const std::string& achievementId, double percent,
                        std::function<void(bool success)> onResult) override;
    void ShowLeaderboardUI() override;
    void ShowAchievementsUI() override;

    // What the screens show: the signed-in user's progress (0 to 100) and a board's entries.
    double AchievementProgress(const std::string& achievementId) const;
    std::vector<ScoreEntry> Leaderboard(const std::string& leaderboardId) const;
    const std::string& DefaultLeaderboard() const { return m_defaultLeaderboard; }

    static std::string AchievementsKey(const std::string& userId);
    static std::string LeaderboardKey(const std::string& leaderboardId);

private:
    static rt::IPreferences* Store();

    std::string m_userId;
    std::string m_nickname;
    std::string m_defaultLeaderboard;
    bool m_activated = false;
};

}  // namespace platform
