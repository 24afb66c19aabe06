// The play-services adapter and the achievements over a recording kit (the rules: who is
// reported, when, in which order), and the local kit's store and screens.
#include "PlatformFixture.h"
#include "platform/LocalPlayServicesKit.h"
#include "platform/PlatformConfig.h"
#include "platform/PlatformLog.h"
#include "platform/SocialArchieveManager.h"
#include "platform/SocialServiceManager.h"
#include "runtime/services/MemoryPreferences.h"
#include "support/LogCapture.h"
#include "ui/UIPopupHandler.h"

namespace {

class RecordingPlayServices : public platform::IPlayServicesKit {
public:
    std::vector<std::string> calls;
    bool signedIn = false;
    // Decides the outcome of sign-ins and of reports alike. Set it to false only after signing in
    // when a test wants failing reports, since signedIn keeps the value it got at sign-in.
    bool answer = true;
    void Activate(bool) override { calls.push_back("Activate"); }
    void SetDefaultLeaderboardForUI(const std::string& id) override { calls.push_back("Board " + id); }
    void Authenticate(std::function<void(bool)> done) override {
        // Set before done runs, so a callback that asks IsAuthenticated already sees the new
        // state.
        signedIn = answer;
        if (done) done(answer);
    }
    bool IsAuthenticated() const override { return signedIn; }
    std::string LocalUserId() const override { return signedIn ? "u" : ""; }
    void SignOut() override { signedIn = false; }
    void ReportScore(long long score, const std::string& board, std::function<void(bool)> done) override {
        // Recorded before the answer is given, so a refused report still counts as one that was
        // sent.
        calls.push_back("Score " + std::to_string(score) + " " + board);
        if (done) done(answer);
    }
    void ReportProgress(const std::string& id, double percent, std::function<void(bool)> done) override {
        // The percentage is cut to a whole number: 100.0 is recorded as "100", and 99.9 would read
        // "99".
        calls.push_back("Progress " + id + " " + std::to_string(int(percent)));
        if (done) done(answer);
    }
    void ShowLeaderboardUI() override { calls.push_back("LeaderboardUI"); }
    void ShowAchievementsUI() override { calls.push_back("AchievementsUI"); }
};

bool Contains(const std::vector<std::string>& lines, const std::string& text) {
    for (const auto& line : lines)
        if (line.find(text) != std::string::npos) return true;
    return false;
}

}  // namespace

class PlayServices : public PlatformFixture {
public:
    // The raw pointer is taken before the move because PlatformKits owns the kit afterwards. It is
    // good only as long as that kit stays installed.
    PlayServices() {
        auto recording = std::make_unique<RecordingPlayServices>();
        kit = recording.get();
        PlatformKits::Get().SetPlayServices(std::move(recording));
    }
    // LoadArchievement has to follow a successful sign-in, or the CheckUpload calls evaluate
    // nothing. The record is cleared last so that tests see only what happens after the sign-in.
    void SignIn() {
        SocialServiceManager::Get().Authenticate([](bool ok) {
            if (ok) SocialArchieveManager::Get().LoadArchievement();
        });
        kit->calls.clear();
    }
    std::vector<std::string> Progress() const {
        std::vector<std::string> out;
        // rfind with position 0 can match only at the start, so this is a prefix test that drops
        // scores, boards and screens from the result.
        for (const auto& c : kit->calls)
            if (c.rfind("Progress", 0) == 0) out.push_back(c);
        return out;
    }
    RecordingPlayServices* kit = nullptr;
};

// 20 wins reach the thresholds 1 and 20, and both go out in one check as complete (100), lowest
// first. At 21 wins the same two are still reached but are already marked as reported, so nothing
// is sent.
TEST_F(PlayServices, TwentyOnlineWinsReportTheFirstTwoAchievementsInOrder) {
    SignIn();
    host.winCount = 20;
    SocialArchieveManager::Get().CheckUpload_VsPlayer();
    EXPECT_EQ(Progress(), (std::vector<std::string>{"Progress dorvani.achievement.online_win_1 100",
                                                    "Progress dorvani.achievement.online_win_20 100"}));
    kit->calls.clear();
    host.winCount = 21;
    SocialArchieveManager::Get().CheckUpload_VsPlayer();  // reported once per sign-in
    EXPECT_TRUE(Progress().empty());
}

TEST_F(PlayServices, NoComputerWinsReportNothing) {
    SignIn();
    host.winCountAI = 0;
    SocialArchieveManager::Get().CheckUpload_VsAI();
    EXPECT_TRUE(Progress().empty());
    // One check can report several achievements: 100 wins pass all three thresholds up to 100, and
    // the highest comes last.
    host.winCountAI = 100;
    SocialArchieveManager::Get().CheckUpload_VsAI();
    EXPECT_EQ(Progress().size(), 3u);
    EXPECT_EQ(Progress().back(), "Progress dorvani.achievement.computer_win_100 100");
}

TEST_F(PlayServices, NothingIsEvaluatedBeforeASignInAndEverythingAgainAfterEach) {
    // 500 wins would reach four achievements, so the empty result below comes from the absent
    // sign-in and not from the count.
    host.winCount = 500;
    SocialArchieveManager::Get().CheckUpload_VsPlayer();
    EXPECT_TRUE(Progress().empty());
    SignIn();
    SocialArchieveManager::Get().CheckUpload_VsPlayer();
    EXPECT_EQ(Progress().size(), 4u);
    kit->calls.clear();
    // Loading forgets what was already reported. The win count has not changed, yet the same four
    // reports are sent again.
    SocialArchieveManager::Get().LoadArchievement();  // the next sign-in
    SocialArchieveManager::Get().CheckUpload_VsPlayer();
    EXPECT_EQ(Progress().size(), 4u);
}

TEST_F(PlayServices, AFailedReportIsLoggedAndNotRetried) {
    SignIn();
    // Has to come after SignIn, because the same flag would otherwise refuse the sign-in and no
    // report would be attempted.
    kit->answer = false;
    testsupport::LogCapture log(platform::PLATFORM);
    host.winCount = 1;
    SocialArchieveManager::Get().CheckUpload_VsPlayer();
    SocialArchieveManager::Get().CheckUpload_VsPlayer();
    // Two checks give one report: the achievement is marked when it is sent, not when the kit
    // confirms it. It can go out again only after the next LoadArchievement.
    EXPECT_EQ(Progress().size(), 1u);
    EXPECT_TRUE(
        Contains(log.Lines(), " FAIL IncrementAchivement : dorvani.achievement.online_win_1 / 100 , "));
}

TEST_F(PlayServices, ScoresAreReportedOnlyAboveZeroAndWhileSignedIn) {
    // A valid score while signed out is dropped, not queued: after the sign-in below only the
    // later 120 shows up.
    SocialServiceManager::Get().ReportScore(120);
    EXPECT_TRUE(kit->calls.empty());
    SignIn();
    testsupport::LogCapture log(platform::PLATFORM);
    SocialServiceManager::Get().ReportScore(0);
    SocialServiceManager::Get().ReportScore(-5);
    SocialServiceManager::Get().ReportScore(120);
    // Of 0, -5 and 120 only the last reaches the kit, on the leaderboard id taken from the
    // configuration.
    EXPECT_EQ(kit->calls, std::vector<std::string>{"Score 120 dorvani.leaderboard.score"});
    EXPECT_TRUE(Contains(log.Lines(), " SUCCESS ReportScore : 120 / dorvani.leaderboard.score , "));
}

TEST_F(PlayServices, ARepeatedSignInIsIgnoredWithAWarningAndNoAnswer) {
    SignIn();
    testsupport::LogCapture log(platform::PLATFORM);
    int answers = 0;
    // The callback is dropped, not called with true or false, so a caller must not wait for an
    // answer when already signed in.
    SocialServiceManager::Get().Authenticate([&answers](bool) { ++answers; });
    EXPECT_EQ(answers, 0);
    EXPECT_TRUE(Contains(log.Lines(), "Ignoring repeated call to Authenticate()."));
}

TEST_F(PlayServices, TheLeaderboardWhileSignedOutAsksToLinkAnAccount) {
    SocialServiceManager::Get().ShowLeaderboardUI();
    Step();
    ASSERT_TRUE(Shown("uiroot_popup/MessageBox/Box"));
    EXPECT_EQ(Label("uiroot_popup/MessageBox/Box/Card/Title"), "Notice");
    EXPECT_EQ(Label("uiroot_popup/MessageBox/Box/Card/Message"),
              "You must be connected to GameCenter to show leaderboard. Do you want to proceed?");
    // Accepting hands the linking over to the host. The kit itself records nothing, so neither a
    // sign-in screen nor the leaderboard is opened from here.
    ASSERT_TRUE(Click("uiroot_popup/MessageBox/Box/Card/BtnOk"));
    EXPECT_EQ(Calls(), std::vector<std::string>{"LINK_PLAY_SERVICES"});
    EXPECT_TRUE(kit->calls.empty());
}

TEST_F(PlayServices, CancellingTheNoticeLinksNothing) {
    // The achievements screen asks through the same message box as the leaderboard, and declining
    // leaves the host uncalled.
    SocialServiceManager::Get().ShowArchievUI();
    Step();
    ASSERT_TRUE(Click("uiroot_popup/MessageBox/Box/Card/BtnCancel"));
    EXPECT_TRUE(Calls().empty());
}

// --- the local kit --------------------------------------------------------------------------

class LocalPlayServices : public PlatformFixture {
public:
    // The cast has no run-time check. It holds because this fixture leaves the local kit
    // installed; a test that sets another kit must not call this.
    platform::LocalPlayServicesKit& Kit() {
        return static_cast<platform::LocalPlayServicesKit&>(PlatformKits::Get().PlayServices());
    }
    void SignIn() {
        SocialServiceManager::Get().Authenticate([](bool ok) {
            if (ok) SocialArchieveManager::Get().LoadArchievement();
        });
    }
};

TEST_F(LocalPlayServices, SignsInTheSignedInAccountAndNobodyWithoutOne) {
    host.account.clear();
    // Starts as true, so the false below proves that the callback ran. A refused sign-in does not
    // count as a first one, which is why the second Authenticate is answered and not ignored.
    bool answer = true;
    SocialServiceManager::Get().Authenticate([&answer](bool ok) { answer = ok; });
    EXPECT_FALSE(answer);
    host.account = "42";
    SocialServiceManager::Get().Authenticate([&answer](bool ok) { answer = ok; });
    EXPECT_TRUE(answer);
    EXPECT_EQ(Kit().LocalUserId(), "42");
}

TEST_F(LocalPlayServices, KeepsAchievementsInTheEncryptedStoreAndShowsThemUnlocked) {
    SignIn();
    host.winCountAI = 20;
    SocialArchieveManager::Get().CheckUpload_VsAI();
    // Only reached achievements are stored. With 20 wins the threshold of 20 holds 100, while the
    // one of 100 stays at 0 and not at a partial 20.
    EXPECT_EQ(Kit().AchievementProgress("dorvani.achievement.computer_win_20"), 100);
    EXPECT_EQ(Kit().AchievementProgress("dorvani.achievement.computer_win_100"), 0);
    // The key contains the account id, so accounts on one machine keep separate progress. The
    // second check makes sure that nothing is written to the plain preferences as well.
    EXPECT_TRUE(doubles.securePreferences->HasKey(platform::LocalPlayServicesKit::AchievementsKey("42")));
    EXPECT_FALSE(doubles.preferences->HasKey(platform::LocalPlayServicesKit::AchievementsKey("42")));

    SocialServiceManager::Get().ShowArchievUI();
    Step();
    ASSERT_TRUE(Shown("uiroot_popup/UIPopup_Achievements"));
    const std::string rows = "uiroot_popup/UIPopup_Achievements/Card/Row_";
    EXPECT_EQ(Label(rows + "0/State"), "0 / 1");  // online: none yet
    EXPECT_EQ(Label(rows + "5/Name"), "Beat the computer");
    EXPECT_EQ(Label(rows + "5/State"), "Unlocked");
    EXPECT_EQ(Label(rows + "6/State"), "Unlocked");
    EXPECT_EQ(Label(rows + "7/Name"), "Beat the computer 100 times");
    // The screen works out unfinished rows from the current win count, 20 of 100, since the stored
    // progress for this achievement is 0.
    EXPECT_EQ(Label(rows + "7/State"), "20 / 100");
    ASSERT_TRUE(Click("uiroot_popup/UIPopup_Achievements/Card/BtnOk"));
    EXPECT_FALSE(Shown("uiroot_popup/UIPopup_Achievements"));
}

TEST_F(LocalPlayServices, TheLeaderboardKeepsEachAccountsBestScoreBestFirst) {
    SignIn();
    SocialServiceManager::Get().ReportScore(300);
    SocialServiceManager::Get().ReportScore(200);  // lower: the best stays
    // Needed before changing accounts: a second Authenticate while signed in is ignored, and Bob's
    // sign-in would have no effect.
    Kit().SignOut();
    host.account = "7";
    host.nickname = "Bob";
    SignIn();
    SocialServiceManager::Get().ReportScore(450);
    const auto board = Kit().Leaderboard(PlatformConfig::Loaded().leaderboardId);
    // Three reports leave two entries, one for each account: Ann keeps 300 over her later 200, and
    // Bob's 450 sorts above it although it came last.
    ASSERT_EQ(board.size(), 2u);
    EXPECT_EQ(board[0].nickname, "Bob");
    EXPECT_EQ(board[0].score, 450);
    EXPECT_EQ(board[1].nickname, "Ann");
    EXPECT_EQ(board[1].score, 300);

    SocialServiceManager::Get().ShowLeaderboardUI();
    Step();
    EXPECT_EQ(Label("uiroot_popup/UIPopup_Leaderboard/Card/Row_0/Name"), "Bob");
    EXPECT_EQ(Label("uiroot_popup/UIPopup_Leaderboard/Card/Row_1/Score"), "300");
    // Two entries fill Row_0 and Row_1; rows beyond them stay hidden, and so does the text for an
    // empty board.
    EXPECT_FALSE(Shown("uiroot_popup/UIPopup_Leaderboard/Card/Row_2"));
    EXPECT_FALSE(Shown("uiroot_popup/UIPopup_Leaderboard/Card/Empty"));
}

TEST_F(LocalPlayServices, ADamagedStoredValueStartsAfreshInsteadOfBreakingTheScreens) {
    const std::string key =
        platform::LocalPlayServicesKit::LeaderboardKey(PlatformConfig::Loaded().leaderboardId);
    // Text that does not parse, put under the very key the kit reads. It has to read as an empty
    // board, and the next report has to replace it with a board of one entry.
    doubles.securePreferences->SetString(key, "{not json");
    SignIn();
    EXPECT_TRUE(Kit().Leaderboard(PlatformConfig::Loaded().leaderboardId).empty());
    SocialServiceManager::Get().ReportScore(10);
    ASSERT_EQ(Kit().Leaderboard(PlatformConfig::Loaded().leaderboardId).size(), 1u);
}
