// The whole client against a real dorvani-server on loopback, without a window: patch, sign-in,
// registration, the lobby, a match against the computer and back, and a second start that signs
// in by itself.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "ClientFixture.h"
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

class ClientFlow : public ClientFixture {
protected:
    // The match against the computer runs on engine time, faster than any person plays one.
    void SetUp() override { StartServer({"Economy.ComMinGameSec=0"}); }

    void StartClient(SERVERTYPE type = SERVERTYPE::Live) {
        ClientFixture::StartClient(ServerOptions(type), clientDir.path);
    }

    void RegisterNewUser(const std::string& id, const std::string& nickname) {
        ASSERT_NO_FATAL_FAILURE(SignIn(id));
        ASSERT_TRUE(StepUntil([&] { return PopupOpen(POPUP_TYPE::SET_PROFILE); })) << server->Log();
        EXPECT_TRUE(Shown("UIPopup_SetProfile/Card/BtnBack"));  // back to the sign-in
        StepSeconds(0.5f);                                      // the popup's opening
        ASSERT_NO_FATAL_FAILURE(clienttest::FillProfile(*runtime, nickname));
        ASSERT_TRUE(StepUntil([&] { return Scene() == SCENE_TYPE::Scene_Lobby; })) << server->Log();
    }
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
    StepSeconds(0.3f);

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
    StepSeconds(0.2f);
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
