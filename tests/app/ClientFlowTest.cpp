// The whole client against a real dorvani-server on loopback, without a window: patch, sign-in,
// registration, the lobby, a match against the computer and back, and a second start that signs
// in by itself.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "../server/ServerProcess.h"
#include "app/ClientApp.h"
#include "engine/IngameManager.h"
#include "lobby/Scene_Login.h"
#include "lobby/UIScene_Lobby.h"
#include "runtime/Test.h"
#include "shell/MainUserDataInfo.h"
#include "shell/SceneControlManager.h"
#include "shell/StringUtil.h"
#include "ui/UIPopupHandler.h"

namespace {

class ClientFlow : public testing::Test {
protected:
    void SetUp() override {
        server = std::make_unique<servertest::ServerProcess>(serverDir.path / "data", settings);
        ASSERT_TRUE(server->Running()) << server->Log();
    }

    void StartClient(SERVERTYPE type = SERVERTYPE::Live) {
        runtime.reset();
        runtime = std::make_unique<rt::Runtime>(rt::MakeDesktopServices(clientDir.path));
        ClientOptions options;
        options.cdnUrl = "http://127.0.0.1:" + std::to_string(server->httpPort);
        options.serverType = type;
        options.channelPort = server->channelPort;
        PrepareClient(*runtime, options);
    }

    // Steps frames until `done` holds; false after `seconds` of engine time.
    bool StepUntil(const std::function<bool()>& done, float seconds = 20.f) {
        for (float t = 0; t < seconds; t += rt::Test::Dt) {
            if (done()) return true;
            runtime->Step(rt::Test::Dt);
            // Real sockets and transfers need real time to move.
            if (runtime->FrameCount() % 4 == 0) ::usleep(1000);
        }
        return done();
    }

    SCENE_TYPE Scene() { return SceneControlManager::Get().CurrentSceneType(); }
    bool Shown(std::string_view path) { return rt::Test::IsShown(*runtime, path); }
    bool PopupOpen(POPUP_TYPE type) {
        UIPopupHandler* popups = UIPopupHandler::Get();
        return popups && popups->GetOpenPopup(type);
    }
    std::string Label(std::string_view path) { return rt::Test::LabelText(*runtime, path); }

    void RegisterNewUser(const std::string& id, const std::string& nickname) {
        ASSERT_TRUE(StepUntil([&] { return Shown("UIScene_Login/LoginPC"); })) << "no desktop panel";
        ASSERT_TRUE(rt::Test::Type(*runtime, "UIScene_Login/LoginPC/InputID/Field", id));
        ASSERT_TRUE(rt::Test::Click(*runtime, "UIScene_Login/LoginPC/BtnLoginPC"));
        ASSERT_TRUE(StepUntil([&] { return PopupOpen(POPUP_TYPE::SET_PROFILE); })) << server->Log();
        EXPECT_FALSE(Shown("UIPopup_SetProfile/Card/BtnBack"));
        StepUntil([] { return false; }, 0.5f);  // the popup's opening
        ASSERT_TRUE(rt::Test::Type(*runtime, "UIPopup_SetProfile/Card/InputNickname/Field", nickname));
        ASSERT_TRUE(rt::Test::Click(*runtime, "UIPopup_SetProfile/Card/BtnCountry"));
        ASSERT_TRUE(rt::Test::Click(*runtime, "UIPopup_SetProfile/Card/CountryPanel/CountrySlot_2"));
        ASSERT_TRUE(rt::Test::Click(*runtime, "UIPopup_SetProfile/Card/BtnContinue"));
        ASSERT_TRUE(StepUntil([&] { return Scene() == SCENE_TYPE::Scene_Lobby; })) << server->Log();
    }

    servertest::TempDir serverDir;
    servertest::TempDir clientDir;
    std::vector<std::string> settings;
    std::unique_ptr<servertest::ServerProcess> server;
    std::unique_ptr<rt::Runtime> runtime;
};

TEST_F(ClientFlow, NewUserRegistersPlaysTheComputerAndReturnsWithTheReward) {
    StartClient();
    RegisterNewUser("e2e-user-1", "Tester1");
    ASSERT_TRUE(StepUntil([&] { return Label("UIScene_Lobby/TopBar/BtnProfile/Nickname") == "Tester1"; }));
    ASSERT_TRUE(StepUntil([&] { return Label("UIScene_Lobby/TopBar/Coins/Count") == "5,000"; }));
    EXPECT_EQ(Label("UIScene_Lobby/TopBar/Crystals/Count"), "20");
    EXPECT_EQ(MainUserDataInfo::Get()->m_basicInfo.szNationCode.size(), 2u);
    // The day's bonus is offered first (and once more for the doubling video): take it.
    for (int k = 0; k < 2; ++k) {
        ASSERT_TRUE(StepUntil([&] { return PopupOpen(POPUP_TYPE::DAILYBONUS); }));
        ASSERT_TRUE(rt::Test::Click(*runtime, "UIPopup_DailyBonus/Card/BtnClose"));
    }
    StepUntil([] { return false; }, 0.3f);

    ASSERT_TRUE(rt::Test::Click(*runtime, "UIScene_Lobby/Play/BtnPlayAI"));
    ASSERT_TRUE(PopupOpen(POPUP_TYPE::AI_STEP));
    ASSERT_TRUE(rt::Test::Click(*runtime, "UIPopup_AiStep/Card/Btn_Player_2"));
    ASSERT_TRUE(rt::Test::Click(*runtime, "UIPopup_AiStep/Card/BtnPlay", 0));
    IngameManager::Get().SetAutoPlayAllSeats(true);
    ASSERT_TRUE(StepUntil([&] { return Scene() == SCENE_TYPE::Scene_Stage_4player; }));
    ASSERT_TRUE(StepUntil([&] { return Shown("GameResultUI"); }, 900.f)) << server->Log();
    const int coins = MainUserDataInfo::Get()->m_basicInfo.iGameMoney;
    EXPECT_GE(coins, 5000);
    ASSERT_TRUE(rt::Test::Click(*runtime, "GameResultUI/Frame/Card/BtnOK"));
    ASSERT_TRUE(StepUntil([&] { return Scene() == SCENE_TYPE::Scene_Lobby; }));
    StepUntil([] { return false; }, 0.2f);
    const MainUserDataInfo& user = *MainUserDataInfo::Get();
    EXPECT_EQ(user.iWinCountAI + user.iLoseCountAI, 1);
    EXPECT_EQ(Label("UIScene_Lobby/TopBar/Coins/Count"), StringUtil::Format("{0:n0}", coins));

    // The same data folder signs in by itself, straight to the lobby.
    StartClient();
    ASSERT_TRUE(StepUntil([&] { return Scene() == SCENE_TYPE::Scene_Lobby; })) << server->Log();
    ASSERT_TRUE(StepUntil([&] { return Label("UIScene_Lobby/TopBar/BtnProfile/Nickname") == "Tester1"; }));

    // DORVANI_E2E_KEEP=DIR keeps both data folders (screenshots of a signed-in lobby start from them).
    if (const char* keep = std::getenv("DORVANI_E2E_KEEP")) {
        runtime.reset();
        server->Stop();
        std::filesystem::copy(serverDir.path, std::filesystem::path(keep) / "server",
                              std::filesystem::copy_options::recursive);
        std::filesystem::copy(clientDir.path, std::filesystem::path(keep) / "client",
                              std::filesystem::copy_options::recursive);
    }
}

}  // namespace
