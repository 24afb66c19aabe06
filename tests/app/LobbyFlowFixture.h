#pragma once
// A whole client against a real dorvani-server on loopback, signed in to the lobby, with a raw
// protocol client beside it as the other player.
#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "../server/TestClient.h"
#include "ClientFixture.h"
#include "app/ClientApp.h"
#include "platform/PlatformConfig.h"
#include "runtime/Label.h"
#include "runtime/Test.h"
#include "shell/SceneControlManager.h"
#include "ui/UIHandler_MsgBox.h"
#include "ui/UIPopupHandler.h"

class LobbyFlow : public ClientFixture {
protected:
    void StartServer() { ClientFixture::StartServer(settings); }
    void StartClient() { ClientFixture::StartClient(ServerOptions(), clientDir.path); }

    // The house clip a video offer plays: watched to its end and closed, which earns the reward.
    bool WatchVideo() {
        if (!StepUntil([&] { return rt::Test::IsShown(*runtime, "HouseAds/RewardVideo"); })) return false;
        StepSeconds(PlatformConfig::Loaded().houseVideoSeconds + 0.2f);
        return rt::Test::Click(*runtime, "HouseAds/RewardVideo/BtnClose");
    }

    // True once the large overlay (a tab building its rows) has gone.
    bool Settled() {
        return StepUntil([&] { return !Shown("uiroot_popup/Loading/LoadingLarge"); }, 3.f);
    }

    // The other player's next message of type T, skipping others (room reports and the like).
    template <class T>
    static std::optional<T> Await(servertest::TestClient& client, int waitMs = 3000) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
        while (std::chrono::steady_clock::now() < end) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
            auto m = client.Receive(int(std::max<long long>(1, left.count())));
            if (!m) break;
            if (const T* t = std::get_if<T>(&*m)) return *t;
        }
        return std::nullopt;
    }

    // A new account through the desktop sign-in and the profile popup, into the lobby.
    void RegisterNewUser(const std::string& id, const std::string& nickname) {
        ASSERT_NO_FATAL_FAILURE(SignIn(id));
        ASSERT_NO_FATAL_FAILURE(Register(nickname));
        ASSERT_TRUE(StepUntil([&] { return Scene() == SCENE_TYPE::Scene_Lobby; })) << server->Log();
    }

    // Takes the day's bonus as offered and closes its popup (it comes back once, offering the
    // doubling video).
    void TakeDailyBonus() {
        for (int k = 0; k < 2; ++k) {
            ASSERT_TRUE(StepUntil([&] { return PopupOpen(POPUP_TYPE::DAILYBONUS); }));
            ASSERT_TRUE(Click("UIPopup_DailyBonus/Card/BtnClose"));
        }
        StepSeconds(0.3f);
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

    std::vector<std::string> settings;
};
