// A popup opened from another one comes above it and takes the clicks, whichever was built
// first; the message box stays above every popup. Each case opens a popup from a popup that can
// open it, as a user does, in a lobby loaded without a server.
#include <gtest/gtest.h>

#include <functional>

#include "ClientFixture.h"
#include "network/Channel_Receiver.h"
#include "runtime/GameObject.h"
#include "runtime/PointerHandler.h"
#include "runtime/Test.h"
#include "runtime/WidgetDrawer.h"
#include "shell/MainUserDataInfo.h"
#include "ui/UIHandler_MsgBox.h"
#include "ui/UIPopupHandler.h"

namespace {

struct Opening {
    const char* name;
    POPUP_TYPE from;
    std::function<void(rt::Runtime&)> prepare;  // what the parent needs first, or none
    const char* button;                         // the parent's button that opens the child
    POPUP_TYPE to;
    const char* childButton;  // a button of the child that closes it
};

void PrintTo(const Opening& o, std::ostream* out) {
    *out << o.name;
}

bool Under(const rt::GameObject* object, const rt::GameObject* root) {
    for (; object; object = object->Parent())
        if (object == root) return true;
    return false;
}

class Lobby : public testing::Test {
protected:
    Lobby() : runtime(clienttest::OfflineLobby(dir.path)) {
        // A signed-in account: its profile editor has a back button.
        MainUserDataInfo::Get()->m_basicInfo.szNickname = "Mia";
    }

    rt::GameObject* Root(POPUP_TYPE type) {
        IUIPopup* popup = UIPopupHandler::Get()->GetPopup(type);
        return popup ? &popup->GetGameObject() : nullptr;
    }
    // What a tap at the centre of an object's rect reaches.
    rt::GameObject* TapTarget(const rt::GameObject* object) {
        const rt::Rect r = object->ScreenRect();
        rt::PointerHandler* handler = rt::WidgetDrawer::HitTest(*runtime, {r.x + r.w / 2, r.y + r.h / 2});
        return handler ? &handler->GetGameObject() : nullptr;
    }

    servertest::TempDir dir;
    std::unique_ptr<rt::Runtime> runtime;
};

class PopupOrder : public Lobby, public testing::WithParamInterface<Opening> {};

TEST_P(PopupOrder, TheOpenedPopupIsOnTopAndTakesTheClicks) {
    const Opening& c = GetParam();
    if (c.prepare) c.prepare(*runtime);
    UIPopupHandler& popups = *UIPopupHandler::Get();
    ASSERT_TRUE(popups.OpenPopup(c.from));
    rt::Test::StepFrames(*runtime, 2);
    rt::GameObject* parentCard = Root(c.from)->Find("Card");
    ASSERT_TRUE(rt::Test::Click(*runtime, c.button));
    rt::Test::StepFrames(*runtime, 2);
    ASSERT_TRUE(popups.GetOpenPopup(c.to)) << c.name;
    rt::GameObject* child = Root(c.to);
    // The child's card and the parent's card, where it still shows, both lie under the child.
    EXPECT_TRUE(Under(TapTarget(child->Find("Card")), child)) << c.name;
    if (parentCard->ActiveInHierarchy()) {
        EXPECT_TRUE(Under(TapTarget(parentCard), child)) << c.name;
    }
    ASSERT_TRUE(rt::Test::Click(*runtime, c.childButton)) << c.name;
    rt::Test::StepFrames(*runtime, 2);
    EXPECT_FALSE(popups.GetOpenPopup(c.to)) << c.name;
}

void BuddyListed(rt::Runtime& runtime) {
    SC_BUDDIES_LIST_INFO page;
    page.isPagingStart = 1;
    BUDDY_INFO buddy;
    buddy.iUid = 7;
    buddy.szNickname = "Ann";
    page.buddyInfoList = {buddy};
    Channel_Receiver::Get()->HandlePacket(page);
    Channel_Receiver::Get()->HandlePacket(SC_BUDDIES_LIST_DONE{});
    rt::Test::StepFrames(runtime, 2);
}

INSTANTIATE_TEST_SUITE_P(
    Lobby, PopupOrder,
    testing::Values(Opening{"StatisticsEdit", POPUP_TYPE::STATISTICS, nullptr,
                            "UIPopup_Statistics/Card/BtnEditProfile", POPUP_TYPE::SET_PROFILE,
                            "UIPopup_SetProfile/Card/BtnBack"},
                    Opening{"OptionRules", POPUP_TYPE::OPTION, nullptr, "UIPopup_Option/Card/BtnGameRule",
                            POPUP_TYPE::GAMERULE, "UIPopup_GameRule/Card/BtnClose"},
                    Opening{"ModeGuide", POPUP_TYPE::MATCHING_MULTIMODE, nullptr,
                            "UIPopup_Matching_MultiMode/Card/BtnGuide", POPUP_TYPE::MULTI_MODE_GUIDE,
                            "UIPopup_MultiModeGuide/Card/BtnOkay"},
                    Opening{"ModeNext", POPUP_TYPE::MATCHING_MULTIMODE, nullptr,
                            "UIPopup_Matching_MultiMode/Card/BtnNext", POPUP_TYPE::MATCHING_MULTISTEP02,
                            "UIPopup_Matching_MultiStep02/Card/BtnPrev"},
                    Opening{"SavedGames", POPUP_TYPE::SETPLAYER_LOCAL, nullptr,
                            "UIPopup_SetPlayer_Local/Card/BtnLoadGame", POPUP_TYPE::LOADGAME_LOCAL,
                            "UIPopup_LoadGame_Local/Card/BtnClose"},
                    Opening{"RoomInvite", POPUP_TYPE::FRIENDGAME_STEP_02, nullptr,
                            "UIPopup_FriendGameStep02/Card/Other_1/BtnInvite", POPUP_TYPE::FRIENDGAME_INVITE,
                            "UIPopup_FriendGameInvite/Card/BtnClose"},
                    Opening{"BuddyInvite", POPUP_TYPE::FRIENDS_INFO,
                            [](rt::Runtime& r) {
                                BuddyListed(r);
                                UIPopupHandler::Get()->OpenPopup(POPUP_TYPE::FRIENDS_INFO);
                                rt::Test::StepFrames(r, 2);
                                ASSERT_TRUE(rt::Test::Click(r, "UIPopup_FriendsInfo/Card/TabBuddies"));
                                rt::Test::StepFrames(r, 4);
                            },
                            "UIPopup_FriendsInfo/Card/Buddies/OnList/Grid/Slot_1/BtnInvite",
                            POPUP_TYPE::FRIENDGAME_STEP_01, "UIPopup_FriendGameStep01/Card/BtnBack"}),
    [](const testing::TestParamInfo<Opening>& info) { return std::string(info.param.name); });

using PopupOrderLobby = Lobby;

// The wheel's end opens its result over the wheel.
TEST_F(PopupOrderLobby, TheSpinResultComesAboveTheWheel) {
    MainUserDataInfo::Get()->m_spinEnableCount = 1;
    UIPopupHandler& popups = *UIPopupHandler::Get();
    popups.OpenPopup(POPUP_TYPE::SPIN);
    SC_SPIN_RES answer;
    answer.byIndex = 3;
    answer.iGameMoney = 200;
    Channel_Receiver::Get()->HandlePacket(answer);
    rt::Test::StepSeconds(*runtime, 4.f);
    ASSERT_TRUE(popups.GetOpenPopup(POPUP_TYPE::SPIN_RESULT));
    rt::GameObject* result = Root(POPUP_TYPE::SPIN_RESULT);
    EXPECT_TRUE(Under(TapTarget(Root(POPUP_TYPE::SPIN)->Find("Card")), result));
    ASSERT_TRUE(rt::Test::Click(*runtime, "UIPopup_SpinResult/Card/BtnConfirm"));
}

// A popup that a server message opens while the box shows stays beneath the box.
TEST_F(PopupOrderLobby, TheMessageBoxStaysAboveAPopupOpenedAfterIt) {
    UIPopupHandler& popups = *UIPopupHandler::Get();
    popups.OpenPopup(POPUP_TYPE::STATISTICS);
    UIHandler_MsgBox::Get()->SetConfirmBox("Error", "Lost", nullptr);
    popups.OpenPopup(POPUP_TYPE::SET_PROFILE);
    rt::Test::StepFrames(*runtime, 2);
    rt::GameObject* box = runtime->Find("MessageBox/Box");
    ASSERT_TRUE(box);
    EXPECT_TRUE(Under(TapTarget(box->Find("Card")), box));
    ASSERT_TRUE(rt::Test::Click(*runtime, "MessageBox/Box/Card/BtnConfirm"));
    EXPECT_FALSE(box->ActiveInHierarchy());
    // Then the newest popup takes the clicks.
    ASSERT_TRUE(rt::Test::Click(*runtime, "UIPopup_SetProfile/Card/BtnBack"));
    EXPECT_TRUE(popups.GetOpenPopup(POPUP_TYPE::STATISTICS));
}

}  // namespace
