// The platform adapters in the whole client against a real dorvani-server on loopback: a coin
// video watched to its end is paid by the server, one closed early is not, a daily-double video
// that cannot load still takes the plain bonus, the end of a match against the computer reaches
// the local leaderboard and achievements, and the file-backed social network signs a user in and
// registers its social id.
#include <fstream>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "ClientFixture.h"
#include "app/ClientApp.h"
#include "lobby/FriendSlotInfo.h"
#include "lobby/FriendsInfo_FaceBook.h"
#include "network/Channel_Receiver.h"
#include "network/Channel_Sender.h"
#include "platform/FacebookManager.h"
#include "platform/GoogleADMobManager_Reward.h"
#include "platform/HouseAdvertisingKit.h"
#include "platform/LocalPlayServicesKit.h"
#include "platform/PlatformConfig.h"
#include "platform/PlatformKits.h"
#include "platform/PlatformLog.h"
#include "runtime/Button.h"
#include "runtime/Label.h"
#include "runtime/Test.h"
#include "runtime/services/MemoryClipboard.h"
#include "shell/MainUserDataInfo.h"
#include "shell/PlatformManager.h"
#include "shell/SceneControlManager.h"
#include "support/LogCapture.h"
#include "ui/UIPopupHandler.h"

namespace {

// What the server answered to the reward requests.
class RewardAnswers : public IChannelRewardHandler {
public:
    void HandlePacket(const SC_DAILY_BONUS_RES& pkt) override { daily.push_back(pkt); }
    void HandlePacket(const SC_ADS_REWARD_RES& pkt) override { ads.push_back(pkt); }
    std::vector<SC_DAILY_BONUS_RES> daily;
    std::vector<SC_ADS_REWARD_RES> ads;
};

class PlatformFlow : public ClientFixture {
protected:
    // The computer match below ends faster than any person plays one.
    void SetUp() override { StartServer({"Economy.ComMinGameSec=0"}); }
    void TearDown() override {
        if (runtime)
            if (Channel_Receiver* receiver = Channel_Receiver::Get())
                receiver->RemoveHandler(static_cast<IChannelRewardHandler*>(&answers));
        ClientFixture::TearDown();
    }

    void StartClient(const std::string& socialKit = "") {
        rt::Services services = rt::MakeDesktopServices(clientDir.path);
        auto clipboardDouble = std::make_unique<rt::MemoryClipboard>();
        clipboard = clipboardDouble.get();
        services.clipboard = std::move(clipboardDouble);
        runtime = std::make_unique<rt::Runtime>(std::move(services));
        ClientOptions options = ServerOptions();
        options.socialKitFile = socialKit;
        PrepareClient(*runtime, options);
        // Pictures of the social network come from the test's own server, never from outside.
        PlatformConfig::Loaded().graphHost = GraphHost();
        Channel_Receiver::Get()->AddHandler(static_cast<IChannelRewardHandler*>(&answers));
    }
    std::string GraphHost() const {
        return "http://127.0.0.1:" + std::to_string(server->httpPort) + "/graph";
    }
    // The new account's profile, up to the lobby.
    void RegisterToLobby(const std::string& nickname) {
        ASSERT_NO_FATAL_FAILURE(Register(nickname));
        ASSERT_TRUE(StepUntil([&] { return Scene() == SCENE_TYPE::Scene_Lobby; })) << server->Log();
    }
    void SignInWithId(const std::string& id, const std::string& nickname) {
        ASSERT_NO_FATAL_FAILURE(SignIn(id));
        RegisterToLobby(nickname);
    }
    // The day's bonus opens over the lobby at the first entry: taken and closed (each close may
    // bring the next step of the bonus), until the lobby stays clear.
    void TakeDailyBonus() {
        for (int k = 0; k < 5; ++k) {
            if (!StepUntil([&] { return PopupOpen(POPUP_TYPE::DAILYBONUS); }, 1.f)) return;
            StepSeconds(0.3f);
            ASSERT_TRUE(rt::Test::Click(*runtime, "UIPopup_DailyBonus/Card/BtnClose"));
        }
    }
    void OpenSocialTab() {
        ASSERT_TRUE(rt::Test::Click(*runtime, "UIScene_Lobby/BottomBar/BtnBuddies"));
        ASSERT_TRUE(PopupOpen(POPUP_TYPE::FRIENDS_INFO));
        ASSERT_TRUE(rt::Test::Click(*runtime, "UIPopup_FriendsInfo/Card/TabFaceBook"));
        StepSeconds(0.3f);
    }
    MainUserDataInfo& User() { return *MainUserDataInfo::Get(); }
    platform::HouseAdvertisingKit& House() {
        return static_cast<platform::HouseAdvertisingKit&>(PlatformKits::Get().Ads());
    }

    RewardAnswers answers;
    rt::MemoryClipboard* clipboard = nullptr;
};

TEST_F(PlatformFlow, CoinVideosArePaidOnlyWhenWatchedToTheEnd) {
    StartClient();
    SignInWithId("video-user", "Viewer");
    TakeDailyBonus();
    ASSERT_TRUE(StepUntil([&] { return User().m_adsEnableCount > 0; })) << server->Log();
    const int videos = User().m_adsEnableCount;
    const int coins = User().m_basicInfo.iGameMoney;
    ASSERT_TRUE(StepUntil([&] { return Shown("UIScene_Lobby/TopBar/FreeCoins"); }));

    // Closed early: nothing is asked, nothing paid.
    ASSERT_TRUE(rt::Test::Click(*runtime, "UIScene_Lobby/TopBar/FreeCoins"));
    ASSERT_TRUE(StepUntil([&] { return Shown("HouseAds/RewardVideo"); }));
    StepSeconds(1.f);
    ASSERT_TRUE(rt::Test::Click(*runtime, "HouseAds/RewardVideo/BtnClose"));
    StepSeconds(1.f);
    EXPECT_TRUE(answers.ads.empty());
    EXPECT_EQ(User().m_adsEnableCount, videos);

    // Watched to the end: the server pays, and one video fewer is left.
    ASSERT_TRUE(rt::Test::Click(*runtime, "UIScene_Lobby/TopBar/FreeCoins"));
    ASSERT_TRUE(StepUntil([&] { return Shown("HouseAds/RewardVideo"); }));
    StepSeconds(PlatformConfig::Loaded().houseVideoSeconds + 0.2f);
    ASSERT_TRUE(rt::Test::Click(*runtime, "HouseAds/RewardVideo/BtnClose"));
    ASSERT_TRUE(StepUntil([&] { return !answers.ads.empty(); })) << server->Log();
    EXPECT_EQ(answers.ads[0].byIsCrystal, 0);
    EXPECT_GT(answers.ads[0].iReward, 0);
    ASSERT_TRUE(StepUntil([&] { return User().m_basicInfo.iGameMoney == coins + answers.ads[0].iReward; }))
        << server->Log();
    EXPECT_EQ(User().m_adsEnableCount, videos - 1);
}

TEST_F(PlatformFlow, ADailyDoubleWithoutAVideoStillTakesThePlainBonus) {
    StartClient();
    SignInWithId("bonus-user", "Bonus");
    ASSERT_TRUE(StepUntil([&] { return User().receiveLobbyInfo; }));
    House().fill.videoAvailable = false;
    GoogleADMobManager_Reward::Get()->ShowVideo(Message::RewardVideoMsg::REWARDVIDEOTYPE::DAILY_DOULE);
    ASSERT_TRUE(StepUntil([&] { return !answers.daily.empty(); })) << server->Log();
    EXPECT_GT(answers.daily[0].iBonusCoin, 0);  // paid, not doubled
    EXPECT_FALSE(Shown("HouseAds/RewardVideo"));
}

TEST_F(PlatformFlow, TheEndOfAComputerMatchReachesTheLeaderboardAndTheAchievements) {
    StartClient();
    SignInWithId("score-user", "Scorer");
    TakeDailyBonus();
    auto& kit = static_cast<platform::LocalPlayServicesKit&>(PlatformKits::Get().PlayServices());
    ASSERT_TRUE(StepUntil([&] { return kit.IsAuthenticated(); })) << "the lobby signs the account in";
    Channel_Sender::Get()->PLAY_COM_START();
    StepSeconds(0.5f);
    Channel_Sender::Get()->PLAY_COM_END(2, 1);
    ASSERT_TRUE(StepUntil([&] { return User().iWinCountAI == 1; })) << server->Log();
    StepSeconds(0.2f);
    const auto board = kit.Leaderboard(PlatformConfig::Loaded().leaderboardId);
    ASSERT_EQ(board.size(), 1u);
    EXPECT_EQ(board[0].nickname, "Scorer");
    EXPECT_GT(board[0].score, 0);
    EXPECT_EQ(kit.AchievementProgress(PlatformConfig::Loaded().achievementsVsAI.at(0)), 100);
    EXPECT_EQ(kit.AchievementProgress(PlatformConfig::Loaded().achievementsVsAI.at(1)), 0);

    // The lobby's buttons open the two screens.
    ASSERT_TRUE(rt::Test::Click(*runtime, "UIScene_Lobby/Extras/BtnAchievements"));
    ASSERT_TRUE(PopupOpen(POPUP_TYPE::ACHIEVEMENTS));
    EXPECT_EQ(rt::Test::LabelText(*runtime, "UIPopup_Achievements/Card/Row_5/State"), "Unlocked");
    EXPECT_EQ(rt::Test::LabelText(*runtime, "UIPopup_Achievements/Card/Row_6/State"), "1 / 20");
    ASSERT_TRUE(rt::Test::Click(*runtime, "UIPopup_Achievements/Card/BtnOk"));
    ASSERT_TRUE(rt::Test::Click(*runtime, "UIScene_Lobby/Extras/BtnLeaderboard"));
    ASSERT_TRUE(PopupOpen(POPUP_TYPE::LEADERBOARD));
    EXPECT_EQ(rt::Test::LabelText(*runtime, "UIPopup_Leaderboard/Card/Row_0/Name"), "Scorer");
}

TEST_F(PlatformFlow, TheLobbySharesTheStoreLink) {
    StartClient();
    SignInWithId("share-user", "Sharer");
    TakeDailyBonus();
    ASSERT_TRUE(rt::Test::Click(*runtime, "UIScene_Lobby/Extras/BtnShare"));
    EXPECT_EQ(clipboard->GetText(), PlatformConfig::Loaded().storeUrl);
    EXPECT_TRUE(Shown("ShareNotice/View"));
}

TEST_F(PlatformFlow, TheDesktopSocialSignInSaysItIsNotAvailable) {
    StartClient();
    ASSERT_TRUE(StepUntil([&] { return Shown("UIScene_Login/LoginButtons/BtnFacebook"); }));
    EXPECT_EQ(rt::Test::LabelText(*runtime, "UIScene_Login/LoginButtons/BtnFacebook/Label"),
              "Facebook sign-in is not available here");
    EXPECT_FALSE(
        runtime->Find("UIScene_Login/LoginButtons/BtnFacebook")->GetComponent<rt::Button>()->Enabled());
}

TEST_F(PlatformFlow, TheFileSocialNetworkSignsInAndRegistersTheSocialId) {
    const std::string file = (clientDir.path / "social.json").string();
    std::ofstream(file) << R"({"user": {"id": "fb-1001", "name": "Ann"},
                              "friends": [{"id": "fb-1002", "name": "Bob"}]})";
    // No line of the client's log names the social id in the clear.
    std::vector<std::unique_ptr<testsupport::LogCapture>> logs;
    for (base::LogChannel channel : {base::Channels::INFO, base::Channels::NET, base::Channels::SEND,
                                     base::Channels::RECV, platform::PLATFORM})
        logs.push_back(std::make_unique<testsupport::LogCapture>(channel));
    StartClient(file);
    ASSERT_TRUE(StepUntil([&] { return Shown("UIScene_Login/LoginButtons/BtnFacebook"); }));
    ASSERT_TRUE(rt::Test::Click(*runtime, "UIScene_Login/LoginButtons/BtnFacebook"));
    EXPECT_EQ(FacebookManager::friends().size(), 1u);
    RegisterToLobby("Ann");
    EXPECT_EQ(PlatformManager::Get()->GetFriendPlatformType(), PLATFORM_LOGINTYPE::FACEBOOK);
    EXPECT_EQ(PlatformManager::Get()->GetLastLoginPlatformType(), PLATFORM_LOGINTYPE::FACEBOOK);
    StepSeconds(0.5f);  // the registration, sent once signed in
    // The next start signs in with the social network by itself; the server kept the picture
    // address the registration gave it.
    Channel_Receiver::Get()->RemoveHandler(static_cast<IChannelRewardHandler*>(&answers));
    runtime.reset();
    StartClient(file);
    ASSERT_TRUE(StepUntil([&] { return Scene() == SCENE_TYPE::Scene_Lobby; })) << server->Log();
    EXPECT_EQ(User().m_basicInfo.szPicUrl, GraphHost() + "/fb-1001/picture");
    // The social tab lists the file's friend.
    TakeDailyBonus();
    OpenSocialTab();
    auto* tab = runtime->Find("UIPopup_FriendsInfo/Card/FaceBook")->GetComponent<FriendsInfo_FaceBook>();
    ASSERT_TRUE(StepUntil([&] { return tab->m_friendSlotList.size() == 1; }));
    EXPECT_FALSE(Shown("UIPopup_FriendsInfo/Card/FaceBook/EmptyList"));
    rt::GameObject* name = tab->m_friendSlotList[0]->GetGameObject().FindDeep("Nickname");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->GetComponent<rt::Label>()->Text(), "Bob");
    for (const auto& log : logs)
        for (const std::string& line : log->Lines())
            EXPECT_EQ(line.find("fb-1001"), std::string::npos) << line;
    EXPECT_EQ(User().m_basicInfo.szNickname, "Ann");
}

}  // namespace
