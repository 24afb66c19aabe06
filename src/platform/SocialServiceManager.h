#pragma once
// The play-services adapter: signs the user in to the kit, reports the match score to the one
// leaderboard and the achievements, and opens the kit's two screens. A plain shared class.
#include <functional>
#include <string>

#include "shell/Singleton.h"

class SocialServiceManager : public Singleton<SocialServiceManager> {
public:
    SocialServiceManager();

    bool Authenticated() const;
    // The callback is not called for a repeated call while signed in.
    void Authenticate(std::function<void(bool)> callback);
    void LogOut();
    void ShowLeaderboardUI();
    void ShowArchievUI();
    // Scores of 0 or less, and any report while not signed in, are dropped.
    void ReportScore(int score);
    void ReportProgress(const std::string& achievementID, int steps);

    std::string m_defaultLeaderboard;

private:
    void ShowUI(bool leaderboard);
};
