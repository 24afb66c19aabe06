// The failures a user must see on the way to the lobby, against a real dorvani-server where they
// cross the wire: each shows its box, and nothing stored is lost. The status file comes from a
// loopback content server of the test's own, so it can be missing or malformed.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "ClientFixture.h"
#include "FakeContentServer.h"
#include "app/ClientApp.h"
#include "lobby/LoginState.h"
#include "lobby/Scene_Login.h"
#include "lobby/UIScene_Login.h"
#include "runtime/InputField.h"
#include "runtime/Label.h"
#include "runtime/Test.h"
#include "runtime/services/FileResources.h"
#include "shell/LocalizeManager.h"
#include "shell/OptionManager.h"
#include "shell/PlatformManager.h"
#include "shell/SceneControlManager.h"
#include "ui/UIHandler_MsgBox.h"
#include "ui/UIPopupHandler.h"

namespace {

class ClientFailure : public ClientFixture {
protected:
    void SetUp() override {
        // Port() is 0 unless the content server is running. A fatal failure here keeps the test
        // body from running, so it isn't mistaken for a failed download.
        ASSERT_GT(content.Port(), 0);
        content.SetStatus(*assets.LoadText("Status/Android_game_status.xml"));
        options.cdnUrl = content.Url();
        options.serverType = SERVERTYPE::Dev;
    }

    // Records the port the new server listens on, so it must run before StartClient unless the
    // test sets `options.channelPort` itself.
    void StartServer(std::vector<std::string> settings = {}) {
        ClientFixture::StartServer(std::move(settings));
        options.channelPort = server->channelPort;
    }
    void StartClient(const std::filesystem::path& dataDir, const std::function<void()>& before = nullptr) {
        ClientFixture::StartClient(options, dataDir, before);
    }

    Scene_Login::LOGINSTATE LoginStateType() {
        auto* scene = dynamic_cast<Scene_Login*>(SceneControlManager::Get().m_curScene());
        return scene ? scene->CurrentStateType() : Scene_Login::LOGINSTATE::__MAX__;
    }
    static std::string Text(const char* key) { return LocalizeManager::TXT(key); }
    // What the desktop panel's id field holds.
    static std::string TypedId() {
        auto* scene = dynamic_cast<Scene_Login*>(SceneControlManager::Get().m_curScene());
        return scene && scene->m_loginUI && scene->m_loginUI->m_inputID ? scene->m_loginUI->m_inputID->Text()
                                                                        : std::string("(no field)");
    }

    rt::FileResources assets;
    FakeContentServer content;
    ClientOptions options;
};

TEST_F(ClientFailure, ServerDownAtStartShowsTheConnectionBoxAndARetryWorksOnceItIsUp) {
    options.channelPort = clienttest::FreeLoopbackPort();
    StartClient(clientDir.path);
    SignIn("down-first");
    ASSERT_TRUE(StepUntil([&] { return BoxShown(); }, 8.f));
    EXPECT_EQ(BoxTitle(), Text("Error"));
    EXPECT_EQ(BoxMessage(), Text("Server_Socket_Error"));
    // The panel is back, with the id in its field; it is stored once the server accepts it.
    ASSERT_TRUE(StepUntil([&] { return Shown("UIScene_Login/LoginPC"); }, 2.f));
    EXPECT_EQ(OptionManager::Get()->GetLastLoginPCID(), "");
    EXPECT_EQ(TypedId(), "down-first");
    EXPECT_EQ(Scene(), SCENE_TYPE::Scene_Login);

    StartServer({"Server.ChannelPort=" + std::to_string(options.channelPort)});
    Box()->OnClick_Confirm();
    ASSERT_TRUE(rt::Test::Click(*runtime, "UIScene_Login/LoginPC/BtnLoginPC"));
    Register("Retried1");
    ASSERT_TRUE(StepUntil([&] { return Scene() == SCENE_TYPE::Scene_Lobby; })) << server->Log();
}

struct StatusCase {
    // Becomes the test name's suffix, so it must be unique and made of characters a test name
    // allows.
    const char* name;
    std::string status;  // empty: not published (404)
};

class BrokenStatus : public ClientFailure, public testing::WithParamInterface<StatusCase> {};

TEST_P(BrokenStatus, IsTreatedLikeAFailedDownload) {
    // The game server is up, which leaves the status file as the only thing wrong.
    StartServer();
    content.SetStatus(GetParam().status);
    // Stores a previous sign-in before the first frame. The client then has an id it could sign in
    // with by itself, and the checks below show that it did not get that far.
    StartClient(clientDir.path, [] {
        PlatformManager::Get()->SetLastLoginPlatformType(PLATFORM_LOGINTYPE::PC_ID);
        OptionManager::Get()->SetLastLoginPCID("stored-id");
    });
    ASSERT_TRUE(StepUntil([&] { return BoxShown(); }, 30.f));
    EXPECT_EQ(BoxTitle(), Text("Error"));
    EXPECT_EQ(BoxMessage(), Text("ErrorCDN"));
    // Gives the client time to move on wrongly behind the box before its state is checked.
    StepSeconds(1.5f);
    EXPECT_EQ(LoginStateType(), Scene_Login::LOGINSTATE::PATCH);
    EXPECT_EQ(PlatformManager::Get()->m_platformUserID, "");
    EXPECT_EQ(OptionManager::Get()->GetLastLoginPCID(), "stored-id");
    EXPECT_EQ(PlatformManager::Get()->GetLastLoginPlatformType(), PLATFORM_LOGINTYPE::PC_ID);
}

// The cases fail at successive depths: no file, text that is not XML, XML without the record, and
// a complete record whose service status is 9.
INSTANTIATE_TEST_SUITE_P(
    Status, BrokenStatus,
    testing::Values(StatusCase{"Missing", ""}, StatusCase{"NotXml", "<<<not a status file"},
                    StatusCase{"NoStatusRecord", "<?xml version=\"1.0\"?><Other/>"},
                    StatusCase{"UnknownServiceStatus",
                               "<?xml version=\"1.0\"?><ConfigXmlData><ChannelServer>127.0.0.1"
                               "</ChannelServer><GameVersion>1</GameVersion><ServiceStatus>9"
                               "</ServiceStatus></ConfigXmlData>"}),
    [](const testing::TestParamInfo<StatusCase>& info) { return std::string(info.param.name); });

TEST_F(ClientFailure, PacketVersionMismatchShowsItsBoxAndKeepsTheStoredId) {
    StartServer({"Server.PacketVersion=2"});
    // With an id already stored, the box has to appear without any sign-in by the test.
    StartClient(clientDir.path, [] {
        PlatformManager::Get()->SetLastLoginPlatformType(PLATFORM_LOGINTYPE::PC_ID);
        OptionManager::Get()->SetLastLoginPCID("old-client");
    });
    ASSERT_TRUE(StepUntil([&] { return BoxShown(); })) << server->Log();
    EXPECT_EQ(BoxTitle(), Text("Error"));
    EXPECT_EQ(BoxMessage(), Text("NotMatch_PacketVersion"));
    EXPECT_EQ(Scene(), SCENE_TYPE::Scene_Login);
    EXPECT_EQ(OptionManager::Get()->GetLastLoginPCID(), "old-client");
    EXPECT_EQ(PlatformManager::Get()->GetLastLoginPlatformType(), PLATFORM_LOGINTYPE::PC_ID);
}

TEST_F(ClientFailure, TakenNicknameShowsItsBoxAndTheProfileStaysForAnother) {
    StartServer();
    StartClient(clientDir.path);
    SignIn("first-owner");
    Register("TakenName");
    ASSERT_TRUE(StepUntil([&] { return Scene() == SCENE_TYPE::Scene_Lobby; })) << server->Log();

    // The first folder holds first-owner's stored id and would sign in as that account, so the
    // second user needs an empty one.
    servertest::TempDir secondDir;
    StartClient(secondDir.path);
    SignIn("second-owner");
    Register("takenname");  // the same without regard to case
    ASSERT_TRUE(StepUntil([&] { return BoxShown(); })) << server->Log();
    EXPECT_EQ(BoxTitle(), Text("Error"));
    EXPECT_EQ(BoxMessage(), Text("NickName_Duplicate"));
    EXPECT_TRUE(PopupOpen(POPUP_TYPE::SET_PROFILE));
    EXPECT_EQ(Scene(), SCENE_TYPE::Scene_Login);
    Box()->OnClick_Confirm();
    rt::Test::StepFrames(*runtime, 2);
    // Only the nickname is typed again; the country picked in Register is still set in the popup.
    ASSERT_TRUE(rt::Test::Type(*runtime, "UIPopup_SetProfile/Card/InputNickname/Field", "OtherName"));
    ASSERT_TRUE(rt::Test::Click(*runtime, "UIPopup_SetProfile/Card/BtnContinue"));
    ASSERT_TRUE(StepUntil([&] { return Scene() == SCENE_TYPE::Scene_Lobby; })) << server->Log();
}

TEST_F(ClientFailure, LiveLookupAnsweringGarbageIsRetriedUntilItAnswers) {
    StartServer();
    options.serverType = SERVERTYPE::Live;
    options.loadBalancerUrl = content.Url();
    const std::string good = R"({"result":0,"port":)" + std::to_string(server->channelPort) +
                             R"(,"serverId":1,"serverName":"Dorvani","url":"127.0.0.1","msg":""})";
    // The first answer is not JSON and the second is good. The last answer repeats, so an extra
    // lookup would still succeed and only the count below would show it.
    content.SetLookupAnswers({"<html>502 Bad Gateway</html>", good});
    options.channelPort = clienttest::FreeLoopbackPort();  // only the lookup knows the server's port
    StartClient(clientDir.path);
    SignIn("looked-up");
    Register("LookedUp");
    ASSERT_TRUE(StepUntil([&] { return Scene() == SCENE_TYPE::Scene_Lobby; })) << server->Log();
    // One failed lookup and one retry; a good answer must end the asking.
    EXPECT_EQ(content.Lookups(), 2);
}

TEST_F(ClientFailure, RefusedLoginSaysWhyAndGivesTheSignInControlsBack) {
    StartServer({"Server.AllowPcIdLogin=off"});
    StartClient(clientDir.path);
    SignIn("refused-id");
    ASSERT_TRUE(StepUntil([&] { return BoxShown(); })) << server->Log();
    EXPECT_EQ(BoxTitle(), LocalizeManager::TXT("Error"));
    EXPECT_EQ(BoxMessage(), LocalizeManager::TXT("Server_Error3"));
    EXPECT_TRUE(Shown("UIScene_Login/LoginPC"));
    // Never an account: not stored, but still in the field to be corrected or tried again.
    EXPECT_EQ(OptionManager::Get()->GetLastLoginPCID(), "");
    EXPECT_EQ(TypedId(), "refused-id");
    // The same controls try again, and get the same answer rather than silence.
    Box()->OnClick_Confirm();
    rt::Test::StepFrames(*runtime, 2);
    ASSERT_TRUE(rt::Test::Click(*runtime, "UIScene_Login/LoginPC/BtnLoginPC"));
    ASSERT_TRUE(StepUntil([&] { return BoxShown(); })) << server->Log();
    EXPECT_EQ(BoxMessage(), LocalizeManager::TXT("Server_Error3"));
    EXPECT_TRUE(Shown("UIScene_Login/LoginPC"));
}

}  // namespace
