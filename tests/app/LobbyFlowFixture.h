#pragma once
// A whole client against a real dorvani-server on loopback, signed in to the lobby, with a raw
// protocol client beside it as the other player.
#include <unistd.h>

#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "../server/ServerProcess.h"
#include "../server/TestClient.h"
#include "app/ClientApp.h"
#include "platform/PlatformConfig.h"
#include "runtime/Test.h"
#include "shell/SceneControlManager.h"
#include "ui/UIPopupHandler.h"

class LobbyFlow : public testing::Test {
protected:
    void StartServer() {
        server = std::make_unique<servertest::ServerProcess>(serverDir.path / "data", settings);
        ASSERT_TRUE(server->Running()) << server->Log();
    }

    void StartClient() {
        runtime.reset();
        runtime = std::make_unique<rt::Runtime>(rt::MakeDesktopServices(clientDir.path));
        ClientOptions options;
        options.cdnUrl = "http://127.0.0.1:" + std::to_string(server->httpPort);
        options.serverType = SERVERTYPE::Live;
        options.channelPort = server->channelPort;
        PrepareClient(*runtime, options);
    }

    // Steps frames until `done` holds; false after `seconds` of engine time.
    bool StepUntil(const std::function<bool()>& done, float seconds = 20.f) {
        for (float t = 0; t < seconds; t += rt::Test::Dt) {
            if (done()) return true;
            runtime->Step(rt::Test::Dt);
            // Real sockets need real time to move.
            if (runtime->FrameCount() % 4 == 0) ::usleep(1000);
        }
        return done();
    }
    void StepFor(float seconds) {
        StepUntil([] { return false; }, seconds);
    }
    // The house clip a video offer plays: watched to its end and closed, which earns the reward.
    bool WatchVideo() {
        if (!StepUntil([&] { return rt::Test::IsShown(*runtime, "HouseAds/RewardVideo"); })) return false;
        StepFor(PlatformConfig::Loaded().houseVideoSeconds + 0.2f);
        return rt::Test::Click(*runtime, "HouseAds/RewardVideo/BtnClose");
    }

    SCENE_TYPE Scene() { return SceneControlManager::Get().CurrentSceneType(); }
    bool Shown(std::string_view path) { return rt::Test::IsShown(*runtime, path); }
    bool PopupOpen(POPUP_TYPE type) {
        UIPopupHandler* popups = UIPopupHandler::Get();
        return popups && popups->GetOpenPopup(type);
    }
    std::string Label(std::string_view path) { return rt::Test::LabelText(*runtime, path); }
    bool Click(std::string_view path) { return rt::Test::Click(*runtime, path); }

    // A new account through the desktop sign-in and the profile popup, into the lobby.
    void RegisterNewUser(const std::string& id, const std::string& nickname) {
        ASSERT_TRUE(StepUntil([&] { return Shown("UIScene_Login/LoginPC"); })) << "no desktop panel";
        ASSERT_TRUE(rt::Test::Type(*runtime, "UIScene_Login/LoginPC/InputID/Field", id));
        ASSERT_TRUE(Click("UIScene_Login/LoginPC/BtnLoginPC"));
        ASSERT_TRUE(StepUntil([&] { return PopupOpen(POPUP_TYPE::SET_PROFILE); })) << server->Log();
        StepFor(0.5f);
        ASSERT_TRUE(rt::Test::Type(*runtime, "UIPopup_SetProfile/Card/InputNickname/Field", nickname));
        ASSERT_TRUE(Click("UIPopup_SetProfile/Card/BtnCountry"));
        ASSERT_TRUE(Click("UIPopup_SetProfile/Card/CountryPanel/CountrySlot_2"));
        ASSERT_TRUE(Click("UIPopup_SetProfile/Card/BtnContinue"));
        ASSERT_TRUE(StepUntil([&] { return Scene() == SCENE_TYPE::Scene_Lobby; })) << server->Log();
    }

    // Takes the day's bonus as offered and closes its popup (it comes back once, offering the
    // doubling video).
    void TakeDailyBonus() {
        for (int k = 0; k < 2; ++k) {
            ASSERT_TRUE(StepUntil([&] { return PopupOpen(POPUP_TYPE::DAILYBONUS); }));
            ASSERT_TRUE(Click("UIPopup_DailyBonus/Card/BtnClose"));
        }
        StepFor(0.3f);
        ASSERT_FALSE(PopupOpen(POPUP_TYPE::DAILYBONUS));
    }

    // The other player: a raw client signed in with its own new account.
    std::unique_ptr<servertest::TestClient> OtherPlayer(const std::string& id, const std::string& nickname) {
        auto other = std::make_unique<servertest::TestClient>(server->channelPort);
        EXPECT_TRUE(other->KeyExchange());
        EXPECT_EQ(other->Login(1, id).code, 1);
        EXPECT_EQ(other->Register(1, id, nickname).code, 0);
        return other;
    }

    servertest::TempDir serverDir;
    servertest::TempDir clientDir;
    std::vector<std::string> settings;
    std::unique_ptr<servertest::ServerProcess> server;
    std::unique_ptr<rt::Runtime> runtime;
};
