// Switching account and linking the play-services account, against a real dorvani-server on
// loopback with the desktop's local play-services kit: the switch signs out of the kits, forgets
// the stored id and lands on the id panel, and a second account records under itself; linking
// sends the link request and signs in again from the login scene.
#include <string>

#include <gtest/gtest.h>

#include "ClientFixture.h"
#include "platform/PlatformKits.h"
#include "platform/SocialServiceManager.h"
#include "runtime/Test.h"
#include "shell/MainUserDataInfo.h"
#include "shell/OptionManager.h"
#include "shell/PlatformManager.h"
#include "ui/UIPopupHandler.h"

namespace {

class Accounts : public ClientFixture {
protected:
    void SetUp() override { StartServer(); }
    void StartClient() { ClientFixture::StartClient(ServerOptions(SERVERTYPE::Dev), clientDir.path); }

    void ToLobbyAsNew(const std::string& id, const std::string& nickname) {
        ASSERT_NO_FATAL_FAILURE(SignIn(id));
        ASSERT_NO_FATAL_FAILURE(Register(nickname));
        ASSERT_TRUE(StepUntil([&] { return Scene() == SCENE_TYPE::Scene_Lobby; })) << ServerLog();
        for (int k = 0; k < 2; ++k) {  // the day's bonus and its doubling
            ASSERT_TRUE(StepUntil([&] { return PopupOpen(POPUP_TYPE::DAILYBONUS); }));
            ASSERT_TRUE(Click("UIPopup_DailyBonus/Card/BtnClose"));
        }
        StepSeconds(0.3f);
    }
    static std::string Uid() { return std::to_string(MainUserDataInfo::Get()->m_basicInfo.iUid); }
    static std::string PlayServicesUser() { return PlatformKits::Get().PlayServices().LocalUserId(); }
};

TEST_F(Accounts, SwitchingSignsOutOfTheKitsAndASecondAccountRecordsUnderItself) {
    StartClient();
    ASSERT_NO_FATAL_FAILURE(ToLobbyAsNew("first-desk", "First"));
    const std::string first = Uid();
    // The lobby signs the desktop's play services in as the account.
    ASSERT_TRUE(StepUntil([&] { return PlayServicesUser() == first; }));

    ASSERT_TRUE(Click("UIScene_Lobby/BottomBar/BtnSetting"));
    ASSERT_TRUE(StepUntil([&] { return PopupOpen(POPUP_TYPE::OPTION); }));
    StepSeconds(0.3f);
    ASSERT_TRUE(Click("UIPopup_Option/Card/BtnSwitchAccount"));
    ASSERT_TRUE(StepUntil([&] { return Scene() == SCENE_TYPE::Scene_Login; }));
    EXPECT_FALSE(SocialServiceManager::Get().Authenticated());
    EXPECT_EQ(OptionManager::Get()->GetLastLoginPCID(), "");
    EXPECT_EQ(PlatformManager::Get()->GetLastLoginPlatformType(), PLATFORM_LOGINTYPE::NONE);
    // The id panel, empty, and it stays: no sign-in comes back by itself as the first account.
    ASSERT_TRUE(StepUntil([&] { return Shown("UIScene_Login/LoginPC"); }, 5.f));
    StepSeconds(3.f);
    EXPECT_EQ(Scene(), SCENE_TYPE::Scene_Login);
    EXPECT_TRUE(Shown("UIScene_Login/LoginPC"));

    ASSERT_NO_FATAL_FAILURE(ToLobbyAsNew("second-desk", "Second"));
    const std::string second = Uid();
    EXPECT_NE(second, first);
    ASSERT_TRUE(StepUntil([&] { return PlayServicesUser() == second; }));
    EXPECT_EQ(OptionManager::Get()->GetLastLoginPCID(), "second-desk");
}

TEST_F(Accounts, LinkingThePlayServicesAccountSendsTheLinkAndSignsInAgain) {
    StartClient();
    ASSERT_NO_FATAL_FAILURE(ToLobbyAsNew("linker", "Linker"));
    const std::string uid = Uid();
    // Not signed in to play services: the leaderboard asks to link.
    SocialServiceManager::Get().LogOut();
    ASSERT_TRUE(Click("UIScene_Lobby/Extras/BtnLeaderboard"));
    ASSERT_TRUE(StepUntil([&] { return BoxShown(); }));
    Box()->OnClick_Ok();
    ASSERT_TRUE(StepUntil([&] { return ServerLog().find("linked id") != std::string::npos; }, 20.f))
        << ServerLog();
    // The answer signs out and signs in again from the login scene, with the stored way in.
    ASSERT_TRUE(StepUntil([&] { return Scene() == SCENE_TYPE::Scene_Login; }));
    ASSERT_TRUE(StepUntil([&] { return Scene() == SCENE_TYPE::Scene_Lobby; })) << ServerLog();
    EXPECT_EQ(Uid(), uid);
    EXPECT_EQ(PlatformManager::Get()->GetLastLoginPlatformType(), PLATFORM_LOGINTYPE::PC_ID);
    ASSERT_TRUE(StepUntil([&] { return PlayServicesUser() == uid; }));
}

}  // namespace
