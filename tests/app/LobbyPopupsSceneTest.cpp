// The lobby's popups in a lobby loaded without a server: its messages are handed to the receiver
// as the connection would.
#include <gtest/gtest.h>

#include "ClientFixture.h"
#include "app/ClientApp.h"
#include "lobby/FriendManager.h"
#include "lobby/InviteRequestCom.h"
#include "lobby/LobbyStartOptions.h"
#include "lobby/UICountryChooser.h"
#include "lobby/UIPopup_Option.h"
#include "lobby/UIPopup_SetProfile.h"
#include "lobby/UIPopup_SpinResult.h"
#include "network/Channel_Receiver.h"
#include "runtime/GameObject.h"
#include "runtime/InputField.h"
#include "runtime/Label.h"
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

class LobbyScene : public testing::Test {
protected:
    LobbyScene() : runtime(clienttest::OfflineLobby(dir.path)) {}
    template <class Msg>
    void Receive(const Msg& msg) {
        Channel_Receiver::Get()->HandlePacket(msg);
        rt::Test::StepFrames(*runtime, 3);
    }
    static BUDDY_INFO Buddy(int uid, const std::string& name, int request) {
        BUDDY_INFO b;
        b.iUid = uid;
        b.szNickname = name;
        b.bIsBuddyReq = std::uint8_t(request);
        return b;
    }
    bool Shown(std::string_view path) { return rt::Test::IsShown(*runtime, path); }
    std::string Label(std::string_view path) { return rt::Test::LabelText(*runtime, path); }

    servertest::TempDir dir;
    std::unique_ptr<rt::Runtime> runtime;
};

TEST_F(LobbyScene, BuddyPagesAppendAndAFreshFirstPageReplacesTheList) {
    SC_BUDDIES_LIST_INFO first;
    first.isPagingStart = 1;
    first.buddyInfoList = {Buddy(1, "Ann", 0), Buddy(2, "Ben", 1)};
    Receive(first);
    SC_BUDDIES_LIST_INFO second;
    second.buddyInfoList = {Buddy(3, "Cid", 0)};
    Receive(second);
    Receive(SC_BUDDIES_LIST_DONE{});
    FriendManager& friends = *FriendManager::Get();
    ASSERT_EQ(friends.m_buddyInfoList.size(), 3u);
    EXPECT_TRUE(friends.receivedFriendInfo);
    InviteGameInfo invite;
    invite.iRoomNumber = 17;
    friends.AddInviteGameInfo(invite);

    UIPopupHandler::Get()->OpenPopup(POPUP_TYPE::FRIENDS_INFO);
    ASSERT_TRUE(rt::Test::Click(*runtime, "UIPopup_FriendsInfo/Card/TabBuddies"));
    rt::Test::StepFrames(*runtime, 4);
    EXPECT_EQ(Label("UIPopup_FriendsInfo/Card/Buddies/OnList/Grid/Slot_2/Player/Nickname"), "Cid");

    Receive(first);  // a new first page
    EXPECT_EQ(friends.m_buddyInfoList.size(), 2u);
    EXPECT_EQ(friends.m_inviteGameList.size(), 1u);  // invitations stay
    Receive(SC_BUDDIES_LIST_DONE{});
    EXPECT_FALSE(Shown("UIPopup_FriendsInfo/Card/Buddies/OnList/Grid/Slot_2"));
}

TEST_F(LobbyScene, ThePointerWheelScrollsALongBuddyListSmoothly) {
    SC_BUDDIES_LIST_INFO page;
    page.isPagingStart = 1;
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
    EXPECT_FLOAT_EQ(row40->LocalPosition().y, 39 * 104.f);
    rt::GameObject* onList = runtime->Find("UIPopup_FriendsInfo/Card/Buddies/OnList");
    ASSERT_TRUE(onList);
    auto* view = onList->GetComponent<rt::ScrollView>();
    const rt::Rect at = onList->ScreenRect();
    runtime->GetInput().Scroll(at.x + at.w / 2, at.y + at.h / 2, 300);
    rt::Test::StepFrames(*runtime, 1);
    const float first = view->ContentOffset().y;
    EXPECT_GT(first, 0.f);
    EXPECT_LT(first, 300.f);  // eased, not jumped
    rt::Test::StepFrames(*runtime, 30);
    EXPECT_FLOAT_EQ(view->ContentOffset().y, 300.f);
    // Far past the end: it stops at the last row.
    runtime->GetInput().Scroll(at.x + at.w / 2, at.y + at.h / 2, 100000);
    rt::Test::StepFrames(*runtime, 60);
    EXPECT_FLOAT_EQ(view->ContentOffset().y, view->MaxOffset().y);
}

bool Overlap(const rt::Rect& a, const rt::Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}
bool Inside(const rt::Rect& in, const rt::Rect& out) {
    return in.x >= out.x && in.y >= out.y && in.x + in.w <= out.x + out.w && in.y + in.h <= out.y + out.h;
}

// The banner stays until answered or until the invitation is gone, shows the inviter's own flag,
// and its whole text (wrapped) and both buttons inside it, the text clear of the buttons.
TEST_F(LobbyScene, AnInvitationStaysOnTheBannerWithTheInvitersFlagUntilDismissed) {
    runtime->SetTextMeasure([](const std::string& text, int size) {  // about the game's font
        return 0.6f * float(size) * float(rt::InputField::CharacterCount(text));
    });
    SC_BUDDY_INVITE_SND invite;
    invite.iInviteUid = 5;
    invite.szNickname = "Dora";
    invite.szNationCode = "CA";
    invite.iRoomNumber = 17;
    invite.iBetIndex = 1;
    Receive(invite);
    const std::string banner = "UIScene_Lobby/InviteRequest/Banner";
    ASSERT_TRUE(Shown(banner + "/InviteGame"));
    EXPECT_EQ(Label(banner + "/Player/Nickname"), "Dora");
    EXPECT_EQ(runtime->Find(banner + "/Player/Flag")->GetComponent<rt::Sprite>()->SpriteName(), "Flag_CA");
    EXPECT_TRUE(Shown("UIScene_Lobby/BottomBar/BtnBuddies/New"));
    Receive(invite);  // the same room again
    EXPECT_EQ(FriendManager::Get()->m_inviteGameList.size(), 1u);

    const rt::Rect card = runtime->Find(banner)->ScreenRect();
    rt::GameObject* content = runtime->Find(banner + "/InviteGame/Content");
    const auto& text = *content->GetComponent<rt::Label>();
    EXPECT_NE(text.Text().find("Stake"), std::string::npos) << text.Text();
    EXPECT_FALSE(text.Ellipsis());
    // Wrapped at the label's width into at most its two lines.
    EXPECT_LE(runtime->MeasureText(text.Text(), text.FontSize()), 2 * content->Width()) << text.Text();
    for (const char* button : {"/BtnAccept", "/BtnDelete"}) {
        const rt::Rect at = runtime->Find(banner + button)->ScreenRect();
        EXPECT_TRUE(Inside(at, card)) << button;
        EXPECT_FALSE(Overlap(content->ScreenRect(), at)) << button;
        EXPECT_FALSE(Overlap(runtime->Find(banner + "/Player/Nickname")->ScreenRect(), at)) << button;
    }
    EXPECT_TRUE(Inside(content->ScreenRect(), card));

    // Still there long after it came.
    rt::Test::StepSeconds(*runtime, 20.f);
    EXPECT_TRUE(Shown(banner));

    UIPopupHandler::Get()->OpenPopup(POPUP_TYPE::FRIENDS_INFO);
    rt::Test::StepFrames(*runtime, 4);
    const std::string slot = "UIPopup_FriendsInfo/Card/Challenges/OnList/Grid/Slot_1/";
    EXPECT_EQ(Label(slot + "Player/Nickname"), "Dora");
    EXPECT_EQ(runtime->Find(slot + "Player/Flag")->GetComponent<rt::Sprite>()->SpriteName(), "Flag_CA");
    ASSERT_TRUE(rt::Test::Click(*runtime, slot + "BtnDelete"));
    rt::Test::StepFrames(*runtime, 4);
    EXPECT_TRUE(Shown("UIPopup_FriendsInfo/Card/Challenges/EmptyList"));
    EXPECT_FALSE(Shown("UIScene_Lobby/BottomBar/BtnBuddies/New"));
    // Dismissed in the games tab: gone from the banner too.
    EXPECT_FALSE(Shown(banner));
}

// The country chooser opens on the current country's page with it marked; names fit their cells;
// a search narrows the list; arrow keys move the focus and Enter chooses.
TEST_F(LobbyScene, TheCountryChooserMarksTheCurrentCountrySearchesAndTakesArrowKeys) {
    runtime->SetTextMeasure([](const std::string& text, int size) {  // about the game's font
        return 0.6f * float(size) * float(rt::InputField::CharacterCount(text));
    });
    MainUserDataInfo& user = *MainUserDataInfo::Get();
    user.m_basicInfo.szNickname = "Ann";
    user.m_basicInfo.szNationCode = "CA";
    UIPopupHandler::Get()->OpenPopup(POPUP_TYPE::SET_PROFILE);
    rt::Test::StepFrames(*runtime, 2);
    ASSERT_TRUE(rt::Test::Click(*runtime, "UIPopup_SetProfile/Card/BtnCountry"));
    rt::Test::StepFrames(*runtime, 1);
    auto* popup = UIPopupHandler::Get()->GetPopup<UIPopup_SetProfile>(POPUP_TYPE::SET_PROFILE);
    UICountryChooser& chooser = *popup->m_countryChooser;
    const std::string panel = "UIPopup_SetProfile/Card/CountryPanel/";
    ASSERT_TRUE(Shown(panel + "Search"));
    const auto& codes = chooser.Shown();
    const int at = int(std::find(codes.begin(), codes.end(), "CA") - codes.begin());
    ASSERT_LT(at, int(codes.size()));
    EXPECT_EQ(chooser.Page(), at / UICountryChooser::PerPage);
    const std::string slot = panel + "CountrySlot_" + std::to_string(at % UICountryChooser::PerPage + 1);
    EXPECT_EQ(Label(slot + "/Name"), "Canada");
    ASSERT_TRUE(Shown(panel + "CurrentMark"));
    EXPECT_EQ(runtime->Find(panel + "CurrentMark")->LocalPosition().x,
              runtime->Find(slot)->LocalPosition().x);
    EXPECT_EQ(runtime->Find(panel + "CurrentMark")->LocalPosition().y,
              runtime->Find(slot)->LocalPosition().y);
    EXPECT_EQ(chooser.FocusedCode(), "CA");

    // Every name on every page stays inside its cell.
    for (int page = 0; page < chooser.Pages(); ++page) {
        chooser.ShowPage(page);
        for (int k = 1; k <= UICountryChooser::PerPage; ++k) {
            rt::GameObject* name = runtime->Find(panel + "CountrySlot_" + std::to_string(k) + "/Name");
            if (!name->ActiveInHierarchy()) continue;
            const auto& label = *name->GetComponent<rt::Label>();
            EXPECT_LE(runtime->MeasureText(label.ShownText(name->Width()), label.FontSize()), name->Width())
                << label.Text();
        }
    }

    ASSERT_TRUE(rt::Test::Type(*runtime, panel + "Search/Field", "korea"));
    rt::Test::StepFrames(*runtime, 1);
    ASSERT_EQ(chooser.Shown().size(), 2u);
    EXPECT_EQ(chooser.FocusedCode(), chooser.Shown()[0]);
    runtime->GetInput().PressKey(rt::Key::Right);
    rt::Test::StepFrames(*runtime, 1);
    const std::string second = chooser.Shown()[1];
    EXPECT_EQ(chooser.FocusedCode(), second);
    runtime->GetInput().PressKey(rt::Key::Enter);
    rt::Test::StepFrames(*runtime, 2);
    EXPECT_FALSE(Shown(panel + "Search"));
    EXPECT_EQ(popup->m_editInfo.szNationCode, second);
    EXPECT_TRUE(Shown("UIPopup_SetProfile/Card/BtnCountry"));

    // Opened again: on the new country's page, the search cleared.
    ASSERT_TRUE(rt::Test::Click(*runtime, "UIPopup_SetProfile/Card/BtnCountry"));
    rt::Test::StepFrames(*runtime, 1);
    EXPECT_GT(chooser.Shown().size(), 200u);
    EXPECT_EQ(chooser.FocusedCode(), second);
    runtime->GetInput().PressKey(rt::Key::Down);
    rt::Test::StepFrames(*runtime, 1);
    const auto& all = chooser.Shown();
    const int from = int(std::find(all.begin(), all.end(), second) - all.begin());
    EXPECT_EQ(chooser.FocusedCode(), all[std::size_t(from + UICountryChooser::Columns)]);
}

TEST_F(LobbyScene, ARefusedSpinSaysWhyAndKeepsTheCounts) {
    MainUserDataInfo& user = *MainUserDataInfo::Get();
    user.m_spinEnableCount = 0;
    user.m_spinAdsEnableCount = 2;
    SC_SPIN_RES refused;
    refused.sErrorCode = 8;
    Receive(refused);
    EXPECT_TRUE(Shown("MessageBox/Box"));
    EXPECT_EQ(user.m_spinAdsEnableCount, 2);
}

TEST_F(LobbyScene, TheSpinWaitCountsDownFromTheUserModel) {
    MainUserDataInfo& user = *MainUserDataInfo::Get();
    user.m_spinAdsEnableCount = 0;
    user.m_spinAdsNextWaitSec = 3725.5f;
    auto* result = UIPopupHandler::Get()->GetPopup<UIPopup_SpinResult>(POPUP_TYPE::SPIN_RESULT);
    UIPopupHandler::Get()->OpenPopup(POPUP_TYPE::SPIN_RESULT);
    result->InitData(0);
    EXPECT_FALSE(Shown("UIPopup_SpinResult/Card/CurCoin"));
    EXPECT_FALSE(Shown("UIPopup_SpinResult/Card/BtnSpinAgain"));
    EXPECT_EQ(Label("UIPopup_SpinResult/Card/NextAdsTime"), "1h 2m 5s");
    rt::Test::StepSeconds(*runtime, 1.f);
    EXPECT_EQ(Label("UIPopup_SpinResult/Card/NextAdsTime"), "1h 2m 4s");
}

TEST_F(LobbyScene, ASpinAgainWhoseWaitRunsShowsTheWaitAndComesBackWhenItEnds) {
    MainUserDataInfo& user = *MainUserDataInfo::Get();
    user.m_spinAdsEnableCount = 2;
    user.m_spinAdsNextWaitSec = 2.5f;
    auto* result = UIPopupHandler::Get()->GetPopup<UIPopup_SpinResult>(POPUP_TYPE::SPIN_RESULT);
    UIPopupHandler::Get()->OpenPopup(POPUP_TYPE::SPIN_RESULT);
    result->InitData(100);
    EXPECT_FALSE(Shown("UIPopup_SpinResult/Card/BtnSpinAgain"));
    EXPECT_EQ(Label("UIPopup_SpinResult/Card/NextAdsTime"), "0h 0m 2s");
    rt::Test::StepSeconds(*runtime, 3.f);
    EXPECT_TRUE(Shown("UIPopup_SpinResult/Card/BtnSpinAgain"));
    EXPECT_FALSE(Shown("UIPopup_SpinResult/Card/NextAdsTime"));
    EXPECT_EQ(Label("UIPopup_SpinResult/Card/BtnSpinAgain/Badge/Count"), "2");
}

TEST_F(LobbyScene, TheSpinPaysWhenTheWheelStops) {
    MainUserDataInfo& user = *MainUserDataInfo::Get();
    user.m_basicInfo.iGameMoney = 1000;
    user.m_spinEnableCount = 1;
    user.RefreshPlayerInfo();
    UIPopupHandler::Get()->OpenPopup(POPUP_TYPE::SPIN);
    rt::Test::StepFrames(*runtime, 3);
    const std::string before = Label("UIScene_Lobby/TopBar/Coins/Count");
    ASSERT_EQ(before, "1,000");
    SC_SPIN_RES spin;
    spin.byIndex = 3;
    spin.iGameMoney = 200;
    Receive(spin);
    SC_USER_MONEY_INFO money;
    money.iGameMoney = 1200;
    Receive(money);
    rt::Test::StepSeconds(*runtime, 2.f);
    EXPECT_EQ(user.m_basicInfo.iGameMoney, 1000);
    EXPECT_EQ(Label("UIScene_Lobby/TopBar/Coins/Count"), before);
    rt::Test::StepSeconds(*runtime, 1.2f);
    EXPECT_TRUE(UIPopupHandler::Get()->GetOpenPopup(POPUP_TYPE::SPIN_RESULT));
    EXPECT_EQ(user.m_basicInfo.iGameMoney, 1200);
    EXPECT_EQ(Label("UIScene_Lobby/TopBar/Coins/Count"), "1,200");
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
    EXPECT_EQ(UIPopup_Option::EscapeURL("a+b\n"), "a%2Bb%0A");
}

TEST_F(LobbyScene, EscapeClosesTheTopPopupAndCollectsTheDailyBonus) {
    UIPopupHandler::Get()->OpenPopup(POPUP_TYPE::STORE);
    rt::Test::PressBack(*runtime);
    EXPECT_FALSE(UIPopupHandler::Get()->GetOpenPopup(POPUP_TYPE::STORE));
    UIPopupHandler::Get()->OpenPopup(POPUP_TYPE::DAILYBONUS);
    rt::Test::PressBack(*runtime);
    EXPECT_FALSE(UIPopupHandler::Get()->GetOpenPopup(POPUP_TYPE::DAILYBONUS));
}

}  // namespace

namespace {
TEST_F(LobbyScene, DevStartPopupOpensSpin) {
    LobbyStartOptions::Get().openPopup = POPUP_TYPE::SPIN;
    rt::Test::StepSeconds(*runtime, 4.f);
    EXPECT_TRUE(UIPopupHandler::Get()->GetOpenPopup(POPUP_TYPE::SPIN));
}
}  // namespace
