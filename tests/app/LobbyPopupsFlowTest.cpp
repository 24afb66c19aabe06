// The lobby's popups against a real dorvani-server: buddies between this client and another
// player, the daily bonus, the spin wheel until no spin is left, and a coin video.
#include <cmath>

#include "LobbyFlowFixture.h"
#include "lobby/FriendManager.h"
#include "lobby/UIPopup_Spin.h"
#include "lobby/UISpin_Board.h"
#include "runtime/GameObject.h"
#include "runtime/Label.h"
#include "shell/MainUserDataInfo.h"
#include "shell/StringUtil.h"

namespace {

constexpr const char* Friends = "UIPopup_FriendsInfo/Card/";

TEST_F(LobbyFlow, BuddyRequestIsAcceptedByTheOtherAndDeletedOnBothSides) {
    StartServer();
    StartClient();
    RegisterNewUser("lp-alice", "Alice1");
    TakeDailyBonus();
    ASSERT_TRUE(StepUntil([&] { return FriendManager::Get()->receivedFriendInfo; }));
    const int alice = MainUserDataInfo::Get()->m_basicInfo.iUid;

    auto bob = OtherPlayer("lp-bob", "Bob2");
    bob->Send(CS_BUDDIES_LIST_REQ{});
    ASSERT_TRUE(bob->Expect<SC_BUDDIES_LIST_INFO>());
    ASSERT_TRUE(bob->Expect<SC_BUDDIES_LIST_DONE>());
    CS_BUDDIES_REGIST_REQ ask;
    ask.iTargetUid = alice;
    bob->Send(ask);
    auto asked = bob->Expect<SC_BUDDIES_REGIST_RES>();
    ASSERT_TRUE(asked);
    ASSERT_EQ(asked->sErrorCode, 0);

    // The request reaches the lobby's marker and the requests tab.
    ASSERT_TRUE(StepUntil([&] { return Shown("UIScene_Lobby/BottomBar/BtnBuddies/New"); }));
    ASSERT_TRUE(Click("UIScene_Lobby/BottomBar/BtnBuddies"));
    ASSERT_TRUE(PopupOpen(POPUP_TYPE::FRIENDS_INFO));
    ASSERT_TRUE(Click(std::string(Friends) + "TabRequests"));
    const std::string request = std::string(Friends) + "Requests/OnList/Grid/Slot_1/";
    ASSERT_TRUE(StepUntil([&] { return Shown(request + "Player/Nickname"); }));
    EXPECT_EQ(Label(request + "Player/Nickname"), "Bob2");
    StepFor(0.1f);
    ASSERT_TRUE(Click(request + "BtnAccept"));

    // Accepted: each is in the other's buddies.
    ASSERT_TRUE(StepUntil([&] { return Shown(std::string(Friends) + "Requests/EmptyList"); }));
    ASSERT_TRUE(Click(std::string(Friends) + "TabBuddies"));
    const std::string buddy = std::string(Friends) + "Buddies/OnList/Grid/Slot_1/";
    ASSERT_TRUE(StepUntil([&] { return Shown(buddy + "Player/Nickname"); }));
    EXPECT_EQ(Label(buddy + "Player/Nickname"), "Bob2");
    auto told = bob->Expect<SC_BUDDIES_LIST_INFO>();
    ASSERT_TRUE(told);
    ASSERT_EQ(told->buddyInfoList.size(), 1u);
    EXPECT_EQ(told->buddyInfoList[0].iUid, alice);
    EXPECT_EQ(told->buddyInfoList[0].bIsBuddyReq, 0);
    ASSERT_TRUE(bob->Expect<SC_BUDDIES_LIST_DONE>());

    // Deleted: gone on both sides, and the tab shows its placard.
    StepFor(0.1f);
    ASSERT_TRUE(Click(buddy + "BtnDelete"));
    ASSERT_TRUE(StepUntil([&] { return Shown(std::string(Friends) + "Buddies/EmptyList"); }));
    EXPECT_FALSE(Shown(std::string(Friends) + "Buddies/OnList"));
    auto gone = bob->Expect<SC_BUDDIES_DELETE_RES>();
    ASSERT_TRUE(gone);
    EXPECT_EQ(gone->iTargetUid, alice);
    bob->Send(CS_BUDDIES_LIST_REQ{});
    auto list = bob->Expect<SC_BUDDIES_LIST_INFO>();
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->buddyInfoList.empty());

    // An invitation needs the inviter's room: until rooms are served the server refuses it and
    // this lobby shows nothing.
    CS_BUDDY_INVITE_REQ invite;
    invite.iTargetUid = alice;
    bob->Send(invite);
    ASSERT_TRUE(bob->Expect<SC_BUDDIES_LIST_DONE>());
    auto refused = bob->Expect<SC_BUDDY_INVITE_RES>();
    ASSERT_TRUE(refused);
    EXPECT_NE(refused->sErrorCode, 0);
    StepFor(0.5f);
    EXPECT_FALSE(Shown("UIScene_Lobby/InviteRequest/Banner"));
    EXPECT_TRUE(FriendManager::Get()->m_inviteGameList.empty());
}

TEST_F(LobbyFlow, DailyBonusIsDoubledOnceSpinsRunOutAndACoinVideoPays) {
    settings = {"Economy.SpinVideoWaitSec=0", "Economy.AdsCoinWaitSec=0"};
    StartServer();
    StartClient();
    RegisterNewUser("lp-carol", "Carol3");
    MainUserDataInfo& user = *MainUserDataInfo::Get();

    // Day 1: 500 coins, then doubled once by a video.
    ASSERT_TRUE(StepUntil([&] { return PopupOpen(POPUP_TYPE::DAILYBONUS); }));
    EXPECT_EQ(Label("UIPopup_DailyBonus/Card/CurCoin"), "You got 500 coins!");
    EXPECT_FALSE(Shown("UIPopup_DailyBonus/Card/BtnDoubleUp/Remain"));
    ASSERT_TRUE(Click("UIPopup_DailyBonus/Card/BtnClose"));
    ASSERT_TRUE(StepUntil([&] { return PopupOpen(POPUP_TYPE::DAILYBONUS); }));
    ASSERT_TRUE(StepUntil([&] { return user.m_basicInfo.iGameMoney == 5500; }));
    EXPECT_EQ(Label("UIPopup_DailyBonus/Card/BtnDoubleUp/Remain/Count"), "1");
    ASSERT_TRUE(Click("UIPopup_DailyBonus/Card/BtnDoubleUp"));
    ASSERT_TRUE(WatchVideo());
    ASSERT_TRUE(StepUntil([&] { return user.m_basicInfo.iGameMoney == 6000; }));
    StepFor(0.3f);
    EXPECT_FALSE(PopupOpen(POPUP_TYPE::DAILYBONUS));
    EXPECT_EQ(Label("UIScene_Lobby/TopBar/Coins/Count"), "6,000");

    // One free spin, then spins for videos until none are left; each stops on the server's slot.
    ASSERT_EQ(user.m_spinEnableCount, 1);
    ASSERT_TRUE(Click("UIScene_Lobby/BottomBar/BtnSpin"));
    ASSERT_TRUE(PopupOpen(POPUP_TYPE::SPIN));
    EXPECT_EQ(Label("UIPopup_Spin/Card/BtnSpin/FreeCount"), "x1");
    UISpin_Board* board = UIPopupHandler::Get()->GetPopup<UIPopup_Spin>(POPUP_TYPE::SPIN)->boardCom;
    int before = user.m_basicInfo.iGameMoney;
    ASSERT_TRUE(Click("UIPopup_Spin/Card/BtnSpin"));
    int spins = 0;
    for (;;) {
        ASSERT_TRUE(StepUntil([&] { return board->startSpin; })) << server->Log();
        ASSERT_TRUE(StepUntil([&] { return PopupOpen(POPUP_TYPE::SPIN_RESULT); }, 5.f));
        ++spins;
        const float turned = board->tf->LocalRotation();
        EXPECT_FLOAT_EQ(turned, board->endRotVec.z);
        // The pointer's segment (counted from 1) holds the coins the server paid.
        const float into = std::fmod(-turned, 360.f);
        const int segment = int(std::lround(into / 22.5f)) % 16 + 1;
        const float off = std::remainder(into - float(segment - 1) * 22.5f, 360.f);
        EXPECT_LE(std::fabs(off), 10.25f + 1e-3f);
        ASSERT_TRUE(StepUntil([&] { return user.m_basicInfo.iGameMoney > before; }));
        EXPECT_EQ(board->boardLabelList[std::size_t(segment - 1)]->Text(),
                  std::to_string(user.m_basicInfo.iGameMoney - before));
        if (!Shown("UIPopup_SpinResult/Card/BtnSpinAgain")) break;
        before = user.m_basicInfo.iGameMoney;
        ASSERT_TRUE(Click("UIPopup_SpinResult/Card/BtnSpinAgain"));
        ASSERT_TRUE(WatchVideo());
    }
    EXPECT_EQ(spins, 4);
    EXPECT_EQ(user.m_spinEnableCount, 0);
    EXPECT_EQ(user.m_spinAdsEnableCount, 0);
    EXPECT_TRUE(Shown("UIPopup_SpinResult/Card/NextAdsTime"));
    ASSERT_TRUE(Click("UIPopup_SpinResult/Card/BtnConfirm"));
    EXPECT_FALSE(PopupOpen(POPUP_TYPE::SPIN));
    StepFor(0.2f);
    EXPECT_FALSE(Shown("UIScene_Lobby/BottomBar/BtnSpin/Badge"));

    // A coin video changes the coins shown.
    const int coins = user.m_basicInfo.iGameMoney;
    ASSERT_TRUE(Click("UIScene_Lobby/TopBar/FreeCoins"));
    ASSERT_TRUE(WatchVideo());
    ASSERT_TRUE(StepUntil([&] { return PopupOpen(POPUP_TYPE::REWARD_RESULT); }));
    EXPECT_EQ(Label("UIPopup_RewardResult/Card/CurCoin"), "You got 300 coins!");
    EXPECT_EQ(Label("UIPopup_RewardResult/Card/BtnWatchAgain/Badge/Count"), "4");
    ASSERT_TRUE(StepUntil([&] {
        return Label("UIScene_Lobby/TopBar/Coins/Count") == StringUtil::Format("{0:n0}", coins + 300);
    }));
}

}  // namespace
