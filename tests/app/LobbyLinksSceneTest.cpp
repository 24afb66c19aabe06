// The lobby's own ways out and into the store: the exit button asks first, each counter opens the
// store at its tab, and the update prompt's store page is the configured one.
#include <gtest/gtest.h>

#include "ClientFixture.h"
#include "app/ApplicationManager.h"
#include "lobby/UIPopup_Store.h"
#include "lobby/UIStore_Tab.h"
#include "platform/PlatformConfig.h"
#include "runtime/GameObject.h"
#include "runtime/Test.h"
#include "ui/UIPopupHandler.h"

namespace {

class LobbyLinks : public testing::Test {
protected:
    LobbyLinks() : runtime(clienttest::OfflineLobby(dir.path)) {}
    bool Open(POPUP_TYPE type) { return UIPopupHandler::Get()->GetOpenPopup(type) != nullptr; }

    servertest::TempDir dir;
    std::unique_ptr<rt::Runtime> runtime;
};

struct CounterCase {
    const char* counter;
    bool crystal;
};
class LobbyCounters : public LobbyLinks, public testing::WithParamInterface<CounterCase> {};

TEST_P(LobbyCounters, OpenTheStoreAtTheirTab) {
    ASSERT_TRUE(rt::Test::Click(*runtime, std::string("UIScene_Lobby/TopBar/") + GetParam().counter));
    rt::Test::StepFrames(*runtime, 2);
    auto* store = dynamic_cast<UIPopup_Store*>(UIPopupHandler::Get()->GetOpenPopup(POPUP_TYPE::STORE));
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->m_storeCrystal->GetGameObject().ActiveSelf(), GetParam().crystal);
    EXPECT_EQ(store->m_storeCoins->GetGameObject().ActiveSelf(), !GetParam().crystal);
}
INSTANTIATE_TEST_SUITE_P(Lobby, LobbyCounters,
                         testing::Values(CounterCase{"Crystals", true}, CounterCase{"Coins", false}),
                         [](const testing::TestParamInfo<CounterCase>& info) {
                             return std::string(info.param.counter);
                         });

TEST_F(LobbyLinks, TheExitButtonAsksBeforeQuittingAndTheStorePageIsConfigured) {
    ASSERT_TRUE(rt::Test::Click(*runtime, "UIScene_Lobby/BtnExit"));
    rt::Test::StepFrames(*runtime, 2);
    EXPECT_TRUE(Open(POPUP_TYPE::EXITGAME_AD));
    ASSERT_NE(ApplicationManager::Get(), nullptr);
    EXPECT_FALSE(PlatformConfig::Loaded().storeUrl.empty());
    EXPECT_EQ(ApplicationManager::Get()->m_storeUrl, PlatformConfig::Loaded().storeUrl);
    EXPECT_FALSE(PlatformConfig::Loaded().reviewUrl.empty());
    EXPECT_FALSE(PlatformConfig::Loaded().socialPageUrl.empty());
}

}  // namespace
