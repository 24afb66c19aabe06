#include "app/PopupNetworkUI.h"

#include <gtest/gtest.h>

#include "network/Channel_Sender.h"
#include "network/NetworkHandler.h"
#include "runtime/Label.h"
#include "runtime/Runtime.h"
#include "runtime/Test.h"
#include "runtime/services/ServiceFactory.h"
#include "ui/PopupLayer.h"
#include "ui/UIComMessageBox.h"
#include "ui/UIHandler_LoadingPopup.h"
#include "ui/UIHandler_MsgBox.h"

namespace {

class PopupNetworkUITest : public testing::Test {
protected:
    // Members are built in declaration order, so the runtime must stay first: the layer and the
    // network object are both created in it, and it is destroyed last.
    rt::Runtime runtime{rt::MakeTestServices()};
    PopupLayer layer = PopupLayer::Create(runtime);
    rt::GameObject* net = PopupNetworkUI::CreateNetworkObject(runtime);

    UIComMessageBox* Box() const { return layer.msgBox->m_msgBox.Get(); }
};

TEST_F(PopupNetworkUITest, ASocketsOwnWordsNeverReachThePlayer) {
    NetworkHandler* owner = NetworkHandler::Get();
    ASSERT_NE(owner, nullptr);
    owner->Initialize();
    // A request on a connection that never connected waits for nothing: its overlay goes, and
    // the socket's text stays in the log.
    Channel_Sender::Get()->MEMBER_REGIST_REQ(USER_BASIC_INFO{});
    EXPECT_FALSE(layer.loading->IsLoadingShown());
    EXPECT_FALSE(Box()->IsShown()) << Box()->m_lableMessage.Get()->Text();
}

// An overlay left up never covers a box that must be answered: the box draws above it and takes
// the tap.
TEST_F(PopupNetworkUITest, ABoxIsAboveTheOverlaysAndItsButtonTakesTheTap) {
    INetworkUI& ui = NetworkHandler::Get()->UI();
    ui.ShowLoading();
    ui.ShowLoadingSmall();
    bool confirmed = false;
    ui.ConfirmBox("Error", "Connection_Lost", [&] { confirmed = true; });
    EXPECT_GT(PopupLayer::MessageBoxDepth, PopupLayer::LoadingDepth);
    runtime.Step(rt::Test::Dt);
    EXPECT_TRUE(rt::Test::Click(runtime, Box()->m_goBtnConfirm.Get()));
    EXPECT_TRUE(confirmed);
}

TEST_F(PopupNetworkUITest, ConfirmingTheBoxRunsItsAction) {
    bool confirmed = false;
    NetworkHandler::Get()->UI().ConfirmBox("Error", "NotMatch_Encrypt", [&] { confirmed = true; });
    ASSERT_TRUE(Box()->IsShown());
    Box()->OnClick_Confirm();
    EXPECT_TRUE(confirmed);
}

TEST_F(PopupNetworkUITest, RequestsShowAndAnswersHideTheLayersOverlays) {
    INetworkUI& ui = NetworkHandler::Get()->UI();
    ui.ShowLoadingSmall();
    ui.ShowLoading();
    EXPECT_TRUE(layer.loading->IsSmallLoadingShown());
    EXPECT_TRUE(layer.loading->IsLoadingShown());
    ui.CloseLoadingSmall();
    // The two overlays are switched separately, so closing the small one must leave the large one
    // up.
    EXPECT_FALSE(layer.loading->IsSmallLoadingShown());
    EXPECT_TRUE(layer.loading->IsLoadingShown());
    ui.CloseLoading();
    EXPECT_FALSE(layer.loading->IsLoadingShown());
}

TEST(PopupNetworkUIWithoutLayer, ShowsNothingAndKeepsGoing) {
    rt::Runtime runtime{rt::MakeTestServices()};
    PopupNetworkUI::CreateNetworkObject(runtime);
    INetworkUI& ui = NetworkHandler::Get()->UI();
    ui.ShowLoadingSmall();
    ui.ConfirmBox("ERROR", "nothing to show it on", nullptr);
    ui.CloseLoadingSmall();
    // Without a layer the text lookup gives back the key itself.
    EXPECT_EQ(ui.Text("Server_Socket_Error"), "Server_Socket_Error");
}

}  // namespace
