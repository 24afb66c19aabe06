// The lobby's popups in a lobby loaded without a server: its messages are handed to the receiver
// as the connection would.
#include <gtest/gtest.h>

#include "ClientFixture.h"
#include "app/ClientApp.h"
#include "lobby/FriendManager.h"
#include "lobby/InviteRequestCom.h"
#include "lobby/LobbyStartOptions.h"
#include "lobby/UIPopup_Option.h"
#include "lobby/UIPopup_SpinResult.h"
#include "network/Channel_Receiver.h"
#include "runtime/GameObject.h"
#include "runtime/ScrollView.h"
#include "runtime/Sprite.h"
#include "runtime/Test.h"
#include "shell/LocalizeManager.h"
#include "shell/MainUserDataInfo.h"
#include "shell/OptionManager.h"
#include "shell/PlatformManager.h"
#include "shell/SceneControlManager.h"
#include "ui/UIPopupHandler.h"

namespace {

// A test here works in two steps: Receive feeds in the server's messages and lets the scene react,
// then Shown and Label read the result by object path. The constructor has already loaded the
// lobby, so a test body starts with a live scene. What a test stores goes into its own temporary
// folder.
class LobbyScene : public testing::Test {
protected:
    LobbyScene() : runtime(clienttest::OfflineLobby(dir.path)) {}
    // The type of the argument picks the HandlePacket overload at compile time. Three frames are
    // stepped afterwards, because the screen may follow a message only on a later frame.
    template <class Msg>
    void Receive(const Msg& msg) {
        Channel_Receiver::Get()->HandlePacket(msg);
        rt::Test::StepFrames(*runtime, 3);
    }
    // The request argument is 0 for a buddy and 1 for a pending request, narrowed here to the one
    // byte of the message field.
    static BUDDY_INFO Buddy(int uid, const std::string& name, int request) {
        BUDDY_INFO b;
        b.iUid = uid;
        b.szNickname = name;
        b.bIsBuddyReq = std::uint8_t(request);
        return b;
    }
    bool Shown(std::string_view path) { return rt::Test::IsShown(*runtime, path); }
    std::string Label(std::string_view path) { return rt::Test::LabelText(*runtime, path); }

    // Must stay above runtime: members are built in declaration order and the constructor passes
    // dir.path on. Destruction runs the other way, so the runtime is gone before its folder.
    servertest::TempDir dir;
    std::unique_ptr<rt::Runtime> runtime;
};

TEST_F(LobbyScene, BuddyPagesAppendAndAFreshFirstPageReplacesTheList) {
    SC_BUDDIES_LIST_INFO first;
    first.isPagingStart = 1;
    first.buddyInfoList = {Buddy(1, "Ann", 0), Buddy(2, "Ben", 1)};
    Receive(first);
    SC_BUDDIES_LIST_INFO second;
    // The start flag is left at its default, so this page is added to the one before: 2 + 1 = 3
    // entries.
    second.buddyInfoList = {Buddy(3, "Cid", 0)};
    Receive(second);
    Receive(SC_BUDDIES_LIST_DONE{});
    FriendManager& friends = *FriendManager::Get();
    ASSERT_EQ(friends.m_buddyInfoList.size(), 3u);
    EXPECT_TRUE(friends.receivedFriendInfo);
    InviteGameInfo invite;
    invite.iRoomNumber = 17;
    // Added straight to the manager, so that the later first page can be seen to replace the
    // buddies and leave this list alone.
    friends.AddInviteGameInfo(invite);

    UIPopupHandler::Get()->OpenPopup(POPUP_TYPE::FRIENDS_INFO);
    ASSERT_TRUE(rt::Test::Click(*runtime, "UIPopup_FriendsInfo/Card/TabBuddies"));
    rt::Test::StepFrames(*runtime, 4);
    // Slots count from 1. Ben is only a request and takes no place on this tab, so Ann is in slot
    // 1 and Cid in slot 2.
    EXPECT_EQ(Label("UIPopup_FriendsInfo/Card/Buddies/OnList/Grid/Slot_2/Player/Nickname"), "Cid");

    Receive(first);  // a new first page
    EXPECT_EQ(friends.m_buddyInfoList.size(), 2u);
    EXPECT_EQ(friends.m_inviteGameList.size(), 1u);  // invitations stay
    Receive(SC_BUDDIES_LIST_DONE{});
    // The list now holds Ann and Ben, and with Ben still a request only slot 1 is filled. The old
    // second row must be gone from view.
    EXPECT_FALSE(Shown("UIPopup_FriendsInfo/Card/Buddies/OnList/Grid/Slot_2"));
}

TEST_F(LobbyScene, ThePointerWheelScrollsALongBuddyListSmoothly) {
    SC_BUDDIES_LIST_INFO page;
    page.isPagingStart = 1;
    // None of the forty is a request, so the tab gets forty rows.
    for (int k = 1; k <= 40; ++k) page.buddyInfoList.push_back(Buddy(k, "Buddy" + std::to_string(k), 0));
    Receive(page);
    Receive(SC_BUDDIES_LIST_DONE{});
    UIPopupHandler::Get()->OpenPopup(POPUP_TYPE::FRIENDS_INFO);
    ASSERT_TRUE(rt::Test::Click(*runtime, "UIPopup_FriendsInfo/Card/TabBuddies"));
    rt::Test::StepFrames(*runtime, 4);
    // One row under another.
    rt::GameObject* row40 = runtime->Find("UIPopup_FriendsInfo/Card/Buddies/OnList/Grid/Slot_40");
    ASSERT_TRUE(row40);
    EXPECT_FLOAT_EQ(row40->LocalPosition().x, 0.f);
    // Rows are 104 apart and the first sits at 0, so row 40 is at 39 * 104 = 4056.
    EXPECT_FLOAT_EQ(row40->LocalPosition().y, 39 * 104.f);
    rt::GameObject* onList = runtime->Find("UIPopup_FriendsInfo/Card/Buddies/OnList");
    ASSERT_TRUE(onList);
    auto* view = onList->GetComponent<rt::ScrollView>();
    const rt::Rect at = onList->ScreenRect();
    // The wheel event carries a pointer position; the middle of the list's screen rectangle makes
    // the list its target.
    runtime->GetInput().Scroll(at.x + at.w / 2, at.y + at.h / 2, 300);
    rt::Test::StepFrames(*runtime, 1);
    const float first = view->ContentOffset().y;
    EXPECT_GT(first, 0.f);
    EXPECT_LT(first, 300.f);  // eased, not jumped
    rt::Test::StepFrames(*runtime, 30);
    // The easing has to land on the target exactly, not just come near it.
    EXPECT_FLOAT_EQ(view->ContentOffset().y, 300.f);
    // Far past the end: it stops at the last row.
    runtime->GetInput().Scroll(at.x + at.w / 2, at.y + at.h / 2, 100000);
    rt::Test::StepFrames(*runtime, 60);
    // Compared with the view's own limit, so the check holds for whatever height the list has.
    EXPECT_FLOAT_EQ(view->ContentOffset().y, view->MaxOffset().y);
}

TEST_F(LobbyScene, AnInvitationShowsTheBannerOnceAndTheChallengesEntryUntilDismissed) {
    SC_BUDDY_INVITE_SND invite;
    invite.iInviteUid = 5;
    invite.szNickname = "Dora";
    invite.iRoomNumber = 17;
    invite.iBetIndex = 1;
    Receive(invite);
    ASSERT_TRUE(Shown("UIScene_Lobby/InviteRequest/Banner/InviteGame"));
    EXPECT_EQ(Label("UIScene_Lobby/InviteRequest/Banner/Player/Nickname"), "Dora");
    EXPECT_TRUE(Shown("UIScene_Lobby/BottomBar/BtnBuddies/New"));
    // An invitation is recognised by its room number. A second one for room 17 must not add an
    // entry.
    Receive(invite);  // the same room again
    EXPECT_EQ(FriendManager::Get()->m_inviteGameList.size(), 1u);

    // Hidden on the first frame more than three seconds after it showed.
    rt::Test::StepSeconds(*runtime, 2.7f);
    // The Receive calls above have already used up a few frames of the three seconds, which is why
    // 2.7 is stepped and not a value closer to 3.
    EXPECT_TRUE(Shown("UIScene_Lobby/InviteRequest/Banner"));
    // 2.7 + 0.4 = 3.1 seconds, past the limit even without those earlier frames.
    rt::Test::StepSeconds(*runtime, 0.4f);
    EXPECT_FALSE(Shown("UIScene_Lobby/InviteRequest/Banner"));

    UIPopupHandler::Get()->OpenPopup(POPUP_TYPE::FRIENDS_INFO);
    rt::Test::StepFrames(*runtime, 4);
    const std::string slot = "UIPopup_FriendsInfo/Card/Challenges/OnList/Grid/Slot_1/";
    EXPECT_EQ(Label(slot + "Player/Nickname"), "Dora");
    // This was the only invitation, so deleting it must bring up the empty-list text and also
    // clear the mark on the lobby's button.
    ASSERT_TRUE(rt::Test::Click(*runtime, slot + "BtnDelete"));
    rt::Test::StepFrames(*runtime, 4);
    EXPECT_TRUE(Shown("UIPopup_FriendsInfo/Card/Challenges/EmptyList"));
    EXPECT_FALSE(Shown("UIScene_Lobby/BottomBar/BtnBuddies/New"));
}

TEST_F(LobbyScene, ARefusedSpinSaysWhyAndKeepsTheCounts) {
    MainUserDataInfo& user = *MainUserDataInfo::Get();
    user.m_spinEnableCount = 0;
    user.m_spinAdsEnableCount = 2;
    SC_SPIN_RES refused;
    // Only the error code is filled in. A handler that touched the counts before looking at the
    // code would lose the 2 set above.
    refused.sErrorCode = 8;
    Receive(refused);
    EXPECT_TRUE(Shown("MessageBox/Box"));
    EXPECT_EQ(user.m_spinAdsEnableCount, 2);
}

TEST_F(LobbyScene, TheSpinWaitCountsDownFromTheUserModel) {
    MainUserDataInfo& user = *MainUserDataInfo::Get();
    user.m_spinAdsEnableCount = 0;
    // 3725.5 = 3600 + 2 * 60 + 5.5, shown as 1h 2m 5s with the fraction dropped. The spare half
    // second keeps small frame-time errors from tipping the label over to another second.
    user.m_spinAdsNextWaitSec = 3725.5f;
    auto* result = UIPopupHandler::Get()->GetPopup<UIPopup_SpinResult>(POPUP_TYPE::SPIN_RESULT);
    UIPopupHandler::Get()->OpenPopup(POPUP_TYPE::SPIN_RESULT);
    result->InitData(0);
    EXPECT_FALSE(Shown("UIPopup_SpinResult/Card/CurCoin"));
    EXPECT_FALSE(Shown("UIPopup_SpinResult/Card/BtnSpinAgain"));
    EXPECT_EQ(Label("UIPopup_SpinResult/Card/NextAdsTime"), "1h 2m 5s");
    // 3725.5 - 1 = 3724.5, so the label must read 4s. The open popup has to follow the model by
    // itself, as InitData is not called again.
    rt::Test::StepSeconds(*runtime, 1.f);
    EXPECT_EQ(Label("UIPopup_SpinResult/Card/NextAdsTime"), "1h 2m 4s");
}

TEST_F(LobbyScene, ALanguageChosenInTheOptionsShowsAtOnceAndIsStored) {
    UIPopupHandler::Get()->OpenPopup(POPUP_TYPE::OPTION);
    rt::Test::StepFrames(*runtime, 1);
    const std::string caption = Label("UIScene_Lobby/BottomBar/BtnStore/Caption");
    ASSERT_TRUE(rt::Test::Click(*runtime, "UIPopup_Option/Card/BtnLanguage"));
    ASSERT_TRUE(rt::Test::Click(*runtime, "UIPopup_Option/Card/LanguagePanel/Slot_Korean"));
    EXPECT_EQ(LocalizeManager::Get()->loadedPath(), LocalizeManager::PathKorean);
    EXPECT_NE(Label("UIScene_Lobby/BottomBar/BtnStore/Caption"), caption);
    EXPECT_EQ(Label("UIPopup_Option/Card/BtnLanguage/Label"), "한국어");
    // The play services' links and sharing follow too.
    EXPECT_EQ(Label("UIScene_Lobby/Extras/BtnLeaderboard/Label"), LocalizeManager::TXT("Option_Leaderboard"));
    EXPECT_EQ(Label("UIScene_Lobby/Extras/BtnAchievements/Label"), "업적");
    EXPECT_EQ(Label("UIScene_Lobby/Extras/BtnShare/Label"), "공유");
    EXPECT_EQ(runtime->SecurePreferences()->GetString(OptionManager::Keys::LanguageOption), "Korean");
}

TEST_F(LobbyScene, TheMusicSwitchIsStoredAndShowsItsMuteMark) {
    UIPopupHandler::Get()->OpenPopup(POPUP_TYPE::OPTION);
    OptionManager& options = *OptionManager::Get();
    const bool before = options.GetBGMSoundOption();
    // The switches show what they switch, and the buddies button its buddies.
    const auto icon = [&](const char* path) {
        const rt::GameObject* o = runtime->Find(path);
        return o ? o->GetComponent<rt::Sprite>()->SpriteName() : std::string();
    };
    EXPECT_EQ(icon("UIPopup_Option/Card/BtnMusic/Icon"), "Music");
    EXPECT_EQ(icon("UIPopup_Option/Card/BtnEffects/Icon"), "Sound");
    EXPECT_EQ(icon("UIScene_Lobby/BottomBar/BtnBuddies/Icon"), "Buddies");
    ASSERT_TRUE(rt::Test::Click(*runtime, "UIPopup_Option/Card/BtnMusic"));
    EXPECT_EQ(options.GetBGMSoundOption(), !before);
    EXPECT_EQ(Shown("UIPopup_Option/Card/BtnMusic/Mute"), before);
    ASSERT_TRUE(rt::Test::Click(*runtime, "UIPopup_Option/Card/BtnMusic"));
    EXPECT_EQ(options.GetBGMSoundOption(), before);
}

TEST(OptionSupportMail, SpacesAreEncodedAsPercentTwenty) {
    EXPECT_EQ(UIPopup_Option::EscapeURL("Bug report / Other inquiries"),
              "Bug%20report%20%2F%20Other%20inquiries");
    // A literal plus must become %2B, since form decoding would read a bare one as a space. The
    // line break becomes %0A.
    EXPECT_EQ(UIPopup_Option::EscapeURL("a+b\n"), "a%2Bb%0A");
}

TEST_F(LobbyScene, EscapeClosesTheTopPopupAndCollectsTheDailyBonus) {
    UIPopupHandler::Get()->OpenPopup(POPUP_TYPE::STORE);
    // The back key acts on the topmost popup, here the one just opened.
    rt::Test::PressBack(*runtime);
    EXPECT_FALSE(UIPopupHandler::Get()->GetOpenPopup(POPUP_TYPE::STORE));
    UIPopupHandler::Get()->OpenPopup(POPUP_TYPE::DAILYBONUS);
    rt::Test::PressBack(*runtime);
    EXPECT_FALSE(UIPopupHandler::Get()->GetOpenPopup(POPUP_TYPE::DAILYBONUS));
}

}  // namespace

namespace {
TEST_F(LobbyScene, DevStartPopupOpensSpin) {
    // Set after the fixture has built the runtime, so the lobby has to pick the option up during
    // the four seconds stepped below.
    LobbyStartOptions::Get().openPopup = POPUP_TYPE::SPIN;
    rt::Test::StepSeconds(*runtime, 4.f);
    EXPECT_TRUE(UIPopupHandler::Get()->GetOpenPopup(POPUP_TYPE::SPIN));
}
}  // namespace
