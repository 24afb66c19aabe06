// A connection lost anywhere, against a real dorvani-server on loopback: the client connects and
// signs in again by itself once, shows one box in the player's language only when that fails, and
// loses nothing stored. A match against the computer finishes without the server and its result
// reaches the server once the connection is back.
#include <chrono>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "ClientFixture.h"
#include "engine/IngameManager.h"
#include "network/Channel_Sender.h"
#include "network/NetworkHandler.h"
#include "runtime/Test.h"
#include "shell/LocalizeManager.h"
#include "shell/MainUserDataInfo.h"
#include "shell/OptionManager.h"
#include "shell/PlatformManager.h"
#include "shell/StringUtil.h"
#include "ui/UIHandler_LoadingPopup.h"
#include "ui/UIPopupHandler.h"

namespace {

class ConnectionLoss : public ClientFixture {
protected:
    void StartClient() { ClientFixture::StartClient(ServerOptions(SERVERTYPE::Dev), clientDir.path); }

    // The server gone and back on the same ports and data, while the client is not stepped.
    void RestartServer(bool kill, std::vector<std::string> settings = {}) {
        const int channel = server->channelPort;
        const int http = server->httpPort;
        if (kill)
            server->Kill();
        else
            server->Stop();
        settings.push_back("Server.ChannelPort=" + std::to_string(channel));
        settings.push_back("Server.HttpPort=" + std::to_string(http));
        StartServer(settings);
    }

    // The server's times run on the wall clock, not the client's frames.
    bool StepUntilWall(const std::function<bool()>& done, int seconds) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (std::chrono::steady_clock::now() < end)
            if (StepUntil(done, 0.5f)) return true;
        return done();
    }

    static NetworkHandler& Network() { return *NetworkHandler::Get(); }
    bool SignedInAgain() { return Network().SignedIn() && !Network().Resuming(); }
    // Nothing the player would see: no box, and none of the socket's own words anywhere.
    void ExpectNoBox() { EXPECT_FALSE(BoxShown()) << BoxTitle() << " / " << BoxMessage(); }

    void ToLobby(const std::string& id, const std::string& nickname) {
        ASSERT_NO_FATAL_FAILURE(SignIn(id));
        ASSERT_NO_FATAL_FAILURE(Register(nickname));
        ASSERT_TRUE(StepUntil([&] { return Scene() == SCENE_TYPE::Scene_Lobby; })) << ServerLog();
        for (int k = 0; k < 2; ++k) {  // the day's bonus and its doubling
            ASSERT_TRUE(StepUntil([&] { return PopupOpen(POPUP_TYPE::DAILYBONUS); }));
            ASSERT_TRUE(Click("UIPopup_DailyBonus/Card/BtnClose"));
        }
        StepSeconds(0.3f);
    }
};

TEST_F(ConnectionLoss, AProfileLeftLongerThanTheIdleTimeIsConnectedAgainAndStillRegisters) {
    StartServer({"Limits.IdleTimeoutSec=2"});
    StartClient();
    ASSERT_NO_FATAL_FAILURE(SignIn("slow-typist"));
    ASSERT_TRUE(StepUntil([&] { return PopupOpen(POPUP_TYPE::SET_PROFILE); })) << ServerLog();
    // Not stored before the server has it as an account.
    EXPECT_EQ(OptionManager::Get()->GetLastLoginPCID(), "");
    ASSERT_TRUE(rt::Test::Type(*runtime, "UIPopup_SetProfile/Card/InputNickname/Field", "Slowpoke"));
    const ChannelSocket* first = Network().Get_ChannelSocket();
    // The server closes the quiet session; the client is back without a word, the text kept.
    ASSERT_TRUE(
        StepUntilWall([&] { return ServerLog().find("idle before signing in") != std::string::npos; }, 60));
    ASSERT_TRUE(
        StepUntilWall([&] { return Network().Get_ChannelSocket() != first && !Network().Resuming(); }, 20));
    EXPECT_NE(Network().Get_ChannelSocket()->GetPrivateKey(), 0u);
    ExpectNoBox();
    ASSERT_TRUE(PopupOpen(POPUP_TYPE::SET_PROFILE));
    ASSERT_TRUE(Click("UIPopup_SetProfile/Card/BtnCountry"));
    ASSERT_TRUE(Click("UIPopup_SetProfile/Card/CountryPanel/CountrySlot_2"));
    ASSERT_TRUE(Click("UIPopup_SetProfile/Card/BtnContinue"));
    ASSERT_TRUE(StepUntilWall([&] { return Scene() == SCENE_TYPE::Scene_Lobby; }, 20)) << ServerLog();
    EXPECT_EQ(MainUserDataInfo::Get()->m_basicInfo.szNickname, "Slowpoke");
    EXPECT_EQ(OptionManager::Get()->GetLastLoginPCID(), "slow-typist");
}

TEST_F(ConnectionLoss, ALobbyLeftQuietStaysAndAServerRestartIsSignedInAgainByItself) {
    StartServer({"Limits.IdleTimeoutSec=1"});
    StartClient();
    ASSERT_NO_FATAL_FAILURE(ToLobby("looker", "Looker"));
    const int uid = MainUserDataInfo::Get()->m_basicInfo.iUid;
    const std::string coins = Label("UIScene_Lobby/TopBar/Coins/Count");
    // Well past the idle time with nothing sent: still signed in.
    StepUntilWall([] { return false; }, 3);
    EXPECT_TRUE(Network().SignedIn()) << ServerLog();

    RestartServer(false);
    ASSERT_TRUE(StepUntil([&] { return !Network().SignedIn(); }, 10.f));
    ASSERT_TRUE(StepUntil([&] { return SignedInAgain(); }, 20.f)) << ServerLog();
    ExpectNoBox();
    EXPECT_EQ(Scene(), SCENE_TYPE::Scene_Lobby);
    EXPECT_EQ(MainUserDataInfo::Get()->m_basicInfo.iUid, uid);
    ASSERT_TRUE(StepUntil([&] { return Label("UIScene_Lobby/TopBar/Coins/Count") == coins; }));
}

struct LostCase {
    const char* language;  // the stored language
    const char* title;     // the box's texts in it
    const char* message;
};
class ConnectionLostBox : public ConnectionLoss, public testing::WithParamInterface<LostCase> {};

TEST_P(ConnectionLostBox, AServerThatStaysDownGivesOneBoxThatLeadsBackToSignIn) {
    StartServer();
    StartClient();
    ASSERT_NO_FATAL_FAILURE(ToLobby("stranded", "Stranded"));
    PlatformManager::Get()->SetLanguageType(
        std::string(GetParam().language) == "Korean" ? SystemLanguage::Korean : SystemLanguage::English);
    server->Kill();
    ASSERT_TRUE(StepUntil([&] { return BoxShown(); }, 20.f));
    EXPECT_EQ(BoxTitle(), GetParam().title);
    EXPECT_EQ(BoxMessage(), GetParam().message);
    // A request made meanwhile changes nothing on screen: no socket words, the same box.
    if (Channel_Sender* sender = Channel_Sender::Get()) sender->LOBBY_ENTER_REQ();
    StepSeconds(0.5f);
    EXPECT_EQ(BoxMessage(), GetParam().message);
    EXPECT_FALSE(UIHandler_LoadingPopup::Get()->IsLoadingShown());
    EXPECT_FALSE(UIHandler_LoadingPopup::Get()->IsSmallLoadingShown());
    Box()->OnClick_Confirm();
    ASSERT_TRUE(StepUntil([&] { return Scene() == SCENE_TYPE::Scene_Login; }));
    EXPECT_EQ(OptionManager::Get()->GetLastLoginPCID(), "stranded");
    EXPECT_EQ(PlatformManager::Get()->GetLastLoginPlatformType(), PLATFORM_LOGINTYPE::PC_ID);
    // With the server back, the way in is the stored id again.
    StartServer();
    ASSERT_TRUE(StepUntil([&] { return BoxShown(); }, 20.f));  // the sign-in's own try, server down
    Box()->OnClick_Confirm();
}

INSTANTIATE_TEST_SUITE_P(
    Languages, ConnectionLostBox,
    testing::Values(LostCase{"English", "Error",
                             "The connection to the game server was lost.\nPlease sign in again."},
                    LostCase{"Korean", "오류", "게임 서버와의 연결이 끊어졌습니다.\n다시 로그인해 주세요."}),
    [](const testing::TestParamInfo<LostCase>& info) { return std::string(info.param.language); });

TEST_F(ConnectionLoss, AComputerMatchFinishesWithoutTheServerAndItsResultIsReportedOnceItIsBack) {
    StartServer({"Economy.ComMinGameSec=0"});
    StartClient();
    ASSERT_NO_FATAL_FAILURE(ToLobby("offline-player", "Offline"));
    ASSERT_TRUE(Click("UIScene_Lobby/Play/BtnPlayAI"));
    ASSERT_TRUE(Click("UIPopup_AiStep/Card/Btn_Player_2"));
    ASSERT_TRUE(rt::Test::Click(*runtime, "UIPopup_AiStep/Card/BtnPlay", 0));
    IngameManager::Get().SetAutoPlayAllSeats(true);
    ASSERT_TRUE(StepUntil([&] { return Scene() == SCENE_TYPE::Scene_Stage_4player; }));
    StepSeconds(1.f);
    server->Kill();
    ASSERT_TRUE(StepUntil([&] { return Shown("GameResultUI"); }, 900.f));
    ExpectNoBox();
    EXPECT_TRUE(Channel_Sender::Get()->HoldsComEnd());
    const int before = MainUserDataInfo::Get()->iWinCountAI + MainUserDataInfo::Get()->iLoseCountAI;
    RestartServer(true, {"Economy.ComMinGameSec=0"});
    ASSERT_TRUE(Click("GameResultUI/Frame/Card/BtnOK"));
    ASSERT_TRUE(StepUntil([&] { return Scene() == SCENE_TYPE::Scene_Lobby; }));
    ASSERT_TRUE(StepUntil([&] { return SignedInAgain(); }, 20.f)) << ServerLog();
    ASSERT_TRUE(StepUntil([&] {
        const MainUserDataInfo& u = *MainUserDataInfo::Get();
        return u.iWinCountAI + u.iLoseCountAI == before + 1;
    }));
    EXPECT_FALSE(Channel_Sender::Get()->HoldsComEnd());
    ExpectNoBox();
    EXPECT_EQ(Label("UIScene_Lobby/TopBar/Coins/Count"),
              StringUtil::Format("{0:n0}", MainUserDataInfo::Get()->m_basicInfo.iGameMoney));
}

}  // namespace
