/*
 * Stands between the game and the play-services kit, and asks the kit for the sign-in state each
 * time instead of keeping its own copy. Reports made while signed out are dropped silently,
 * whereas a request for a screen then offers to sign in.
 */
#include "platform/SocialServiceManager.h"

#include "platform/PlatformConfig.h"
#include "platform/PlatformHost.h"
#include "platform/PlatformKits.h"
#include "platform/PlatformLog.h"
#include "shell/DebugUtil.h"
#include "ui/UIHandler_MsgBox.h"

using platform::PLATFORM;

// The leaderboard id is copied once, here, so a configuration changed later is not seen.
SocialServiceManager::SocialServiceManager() : m_defaultLeaderboard(PlatformConfig::Loaded().leaderboardId) {}

bool SocialServiceManager::Authenticated() const {
    return PlatformKits::Get().PlayServices().IsAuthenticated();
}

// The callback does not run when the user is already signed in, so a caller must not wait for it.
// Otherwise the kit is activated and given its leaderboard before the sign-in starts.
void SocialServiceManager::Authenticate(std::function<void(bool)> callback) {
    platform::IPlayServicesKit& kit = PlatformKits::Get().PlayServices();
    if (kit.IsAuthenticated()) {
        DebugUtil::Warning(PLATFORM, "Ignoring repeated call to Authenticate().");
        return;
    }
    kit.Activate(true);
    kit.SetDefaultLeaderboardForUI(m_defaultLeaderboard);
    kit.Authenticate(std::move(callback));
}

void SocialServiceManager::LogOut() {
    platform::IPlayServicesKit& kit = PlatformKits::Get().PlayServices();
    if (kit.IsAuthenticated()) kit.SignOut();
}

void SocialServiceManager::ShowLeaderboardUI() {
    ShowUI(true);
}

void SocialServiceManager::ShowArchievUI() {
    ShowUI(false);
}

void SocialServiceManager::ShowUI(bool leaderboard) {
    platform::IPlayServicesKit& kit = PlatformKits::Get().PlayServices();
    if (kit.IsAuthenticated()) {
        if (leaderboard)
            kit.ShowLeaderboardUI();
        else
            kit.ShowAchievementsUI();
        return;
    }
    // The callback only starts the sign-in; the screen asked for is not opened afterwards. Without
    // a message box the request has no effect.
    if (UIHandler_MsgBox* box = UIHandler_MsgBox::Get())
        box->SetMessageBox("Notice",
                           "You must be connected to GameCenter to show leaderboard. Do you want to proceed?",
                           [] { PlatformHost::Get().LoginSocialToReconnect(); });
}

void SocialServiceManager::ReportScore(int score) {
    platform::IPlayServicesKit& kit = PlatformKits::Get().PlayServices();
    if (score <= 0 || !kit.IsAuthenticated()) return;
    // A local copy lets the callback hold the id by value, independent of this object's lifetime.
    const std::string board = m_defaultLeaderboard;
    kit.ReportScore(score, board, [score, board](bool success) {
        DebugUtil::Warning(
            PLATFORM, success ? " SUCCESS ReportScore : {0} / {1} , " : " FAIL ReportScore : {0} / {1} , ",
            score, board);
    });
}

// The number goes to the kit as its percent, so the 100 sent for a reached achievement means
// complete.
void SocialServiceManager::ReportProgress(const std::string& achievementID, int steps) {
    platform::IPlayServicesKit& kit = PlatformKits::Get().PlayServices();
    if (!kit.IsAuthenticated()) return;
    kit.ReportProgress(achievementID, steps, [achievementID, steps](bool success) {
        DebugUtil::Warning(PLATFORM,
                           success ? " SUCCESS IncrementAchivement : {0} / {1} , "
                                   : " FAIL IncrementAchivement : {0} / {1} , ",
                           achievementID, steps);
    });
}
