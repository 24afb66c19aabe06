// The lobby's popups against a real dorvani-server: buddies and invitations between this client
// and another player, the daily bonus, the spin wheel, a coin video, and the failures a user sees.
#include <cmath>

#include "LobbyFlowFixture.h"
#include "lobby/FriendManager.h"
#include "lobby/UIPopup_Spin.h"
#include "lobby/UISpin_Board.h"
#include "runtime/GameObject.h"
#include "runtime/Label.h"
#include "shell/LocalizeManager.h"
#include "shell/MainUserDataInfo.h"
#include "shell/OptionManager.h"
#include "shell/StringUtil.h"

namespace {

// Plays whole lobby stories through clicks on the client and raw packets from other players, then
// compares what the screen shows with what the server says. Each test fills `settings` if it needs
// to, starts the server, starts the client and registers a new account, in that order. The daily
// bonus popup comes up on entering the lobby, so most tests take it before going on. The client
// stands still while a raw player waits for a message; it catches up in the next StepUntil.
constexpr const char* Friends = "UIPopup_FriendsInfo/Card/";

TEST_F(LobbyFlow, BuddyRequestIsAcceptedByTheOtherAndDeletedOnBothSides) {
    StartServer();
    StartClient();
    RegisterNewUser("lp-alice", "Alice1");
    TakeDailyBonus();
    // Alice's own buddy data must be in before Bob's request, so that the marker seen later comes
    // from that request.
    ASSERT_TRUE(StepUntil([&] { return FriendManager::Get()->receivedFriendInfo; }));
    const int alice = MainUserDataInfo::Get()->m_basicInfo.iUid;

    auto bob = OtherPlayer("lp-bob", "Bob2");
    // Bob reads his list now, so the list message he waits for after Alice accepts is the one her
    // accepting caused.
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
    StepSeconds(0.1f);
    ASSERT_TRUE(Click(request + "BtnAccept"));

    // Accepted: each is in the other's buddies.
    ASSERT_TRUE(StepUntil([&] { return Shown(std::string(Friends) + "Requests/EmptyList"); }));
    ASSERT_TRUE(Click(std::string(Friends) + "TabBuddies"));
    const std::string buddy = std::string(Friends) + "Buddies/OnList/Grid/Slot_1/";
    ASSERT_TRUE(StepUntil([&] { return Shown(buddy + "Player/Nickname"); }));
    EXPECT_EQ(Label(buddy + "Player/Nickname"), "Bob2");
    // Bob did not ask for this list: the server sends it when Alice accepts. The 0 in
    // `bIsBuddyReq` marks a buddy and not an open request.
    auto told = bob->Expect<SC_BUDDIES_LIST_INFO>();
    ASSERT_TRUE(told);
    ASSERT_EQ(told->buddyInfoList.size(), 1u);
    EXPECT_EQ(told->buddyInfoList[0].iUid, alice);
    EXPECT_EQ(told->buddyInfoList[0].bIsBuddyReq, 0);
    ASSERT_TRUE(bob->Expect<SC_BUDDIES_LIST_DONE>());

    // A real invitation to Bob's friend room reaches the banner; Bob leaves, so the room closes,
    // and accepting from the banner then says so and changes nothing.
    UIPopupHandler::Get()->ClosePopup(POPUP_TYPE::FRIENDS_INFO);
    StepSeconds(0.3f);
    auto makeRoom = [&] {
        CS_ROOM_MAKE_REQ make;
        make.byMaxPlayer = 2;
        bob->Send(make);
        // Await skips messages of other types, such as room reports, that may arrive before the
        // answer.
        auto made = Await<SC_ROOM_MAKE_RES>(*bob);
        ASSERT_TRUE(made);
        ASSERT_EQ(made->sErrorCode, 0);
    };
    CS_BUDDY_INVITE_REQ invite;
    invite.iTargetUid = alice;
    auto inviteAlice = [&] {
        bob->Send(invite);
        auto invited = Await<SC_BUDDY_INVITE_RES>(*bob);
        ASSERT_TRUE(invited);
        ASSERT_EQ(invited->sErrorCode, 0);
        ASSERT_TRUE(StepUntil([&] { return Shown("UIScene_Lobby/InviteRequest/Banner/InviteGame"); }));
        EXPECT_EQ(Label("UIScene_Lobby/InviteRequest/Banner/Player/Nickname"), "Bob2");
        // Exactly one, so an earlier invitation must be gone from the list before this is called
        // again.
        EXPECT_EQ(FriendManager::Get()->m_inviteGameList.size(), 1u);
    };
    makeRoom();
    inviteAlice();
    // Bob is alone in the room, so his leaving closes it. The pause after this is real time
    // without client frames: the server can act while the banner stays as it was.
    bob->Send(CS_ROOM_EXIT_REQ{});
    ::usleep(200 * 1000);
    // Kept to show that the failed accept costs nothing.
    const int coins = MainUserDataInfo::Get()->m_basicInfo.iGameMoney;
    ASSERT_TRUE(Shown("UIScene_Lobby/InviteRequest/Banner/BtnAccept"));
    ASSERT_FALSE(PopupOpen(POPUP_TYPE::FRIENDS_INFO));
    // With no box up beforehand, the one that follows can only come from the accept.
    ASSERT_FALSE(BoxShown());
    ASSERT_TRUE(Click("UIScene_Lobby/InviteRequest/Banner/BtnAccept"));
    ASSERT_TRUE(StepUntil([&] { return BoxShown(); }, 5.f)) << server->Log();
    EXPECT_EQ(BoxMessage(), "That room no longer exists.");
    // Leaves time for a wrong scene change or popup to show before checking that there was none.
    StepSeconds(0.3f);
    EXPECT_EQ(Scene(), SCENE_TYPE::Scene_Lobby);
    EXPECT_FALSE(PopupOpen(POPUP_TYPE::FRIENDGAME_STEP_02));
    EXPECT_EQ(MainUserDataInfo::Get()->m_basicInfo.iGameMoney, coins);
    EXPECT_TRUE(FriendManager::Get()->m_inviteGameList.empty());
    Box()->OnClick_Confirm();

    // A second room's invitation stays in the games tab once the banner has gone.
    makeRoom();
    inviteAlice();
    // This time nobody answers: the banner goes by itself, and the invitation must still be listed
    // in the games tab.
    ASSERT_TRUE(StepUntil([&] { return !Shown("UIScene_Lobby/InviteRequest/Banner"); }, 5.f));
    ASSERT_TRUE(Click("UIScene_Lobby/BottomBar/BtnBuddies"));
    ASSERT_TRUE(PopupOpen(POPUP_TYPE::FRIENDS_INFO));
    ASSERT_TRUE(Settled());
    ASSERT_TRUE(Click(std::string(Friends) + "TabChallenges"));
    const std::string game = std::string(Friends) + "Challenges/OnList/Grid/Slot_1/";
    ASSERT_TRUE(StepUntil([&] { return Shown(game + "Player/Nickname"); }, 1.f));
    EXPECT_EQ(Label(game + "Player/Nickname"), "Bob2");
    bob->Send(CS_ROOM_EXIT_REQ{});
    ASSERT_TRUE(Settled());
    ASSERT_TRUE(Click(game + "BtnDelete"));
    ASSERT_TRUE(StepUntil([&] { return Shown(std::string(Friends) + "Challenges/EmptyList"); }, 1.f));
    ASSERT_TRUE(Click(std::string(Friends) + "TabBuddies"));
    // Deleting the invitation must leave the buddy in place.
    ASSERT_TRUE(StepUntil([&] { return Shown(buddy + "Player/Nickname"); }, 1.f));

    // Deleted: gone on both sides, and the tab shows its placard.
    StepSeconds(0.1f);
    ASSERT_TRUE(Click(buddy + "BtnDelete"));
    ASSERT_TRUE(StepUntil([&] { return Shown(std::string(Friends) + "Buddies/EmptyList"); }));
    EXPECT_FALSE(Shown(std::string(Friends) + "Buddies/OnList"));
    // Alice did the deleting, yet Bob is told as well, with her id as the target.
    auto gone = Await<SC_BUDDIES_DELETE_RES>(*bob);
    ASSERT_TRUE(gone);
    EXPECT_EQ(gone->iTargetUid, alice);
    // Asks the server afresh, so the empty list shows that the deletion holds there and not just
    // on Alice's screen.
    bob->Send(CS_BUDDIES_LIST_REQ{});
    auto list = Await<SC_BUDDIES_LIST_INFO>(*bob);
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->buddyInfoList.empty());

    // No longer buddies: the server refuses an invitation and this lobby shows nothing.
    bob->Send(invite);
    // The same packet was accepted twice while they were buddies; only the deletion makes the
    // difference.
    auto refused = Await<SC_BUDDY_INVITE_RES>(*bob);
    ASSERT_TRUE(refused);
    EXPECT_NE(refused->sErrorCode, 0);
    StepSeconds(0.5f);
    EXPECT_FALSE(Shown("UIScene_Lobby/InviteRequest/Banner"));
    EXPECT_TRUE(FriendManager::Get()->m_inviteGameList.empty());
}

TEST_F(LobbyFlow, DailyBonusIsDoubledOnceSpinsRunOutAndACoinVideoPays) {
    // Zero waits let the videos follow one another at once. The settings are read by StartServer,
    // so they must be in place before it.
    settings = {"Economy.SpinVideoWaitSec=0", "Economy.AdsCoinWaitSec=0"};
    StartServer();
    StartClient();
    RegisterNewUser("lp-carol", "Carol3");
    MainUserDataInfo& user = *MainUserDataInfo::Get();

    // Day 1: 500 coins, then doubled once by a video.
    ASSERT_TRUE(StepUntil([&] { return PopupOpen(POPUP_TYPE::DAILYBONUS); }));
    EXPECT_EQ(Label("UIPopup_DailyBonus/Card/CurCoin"), "You got 500 coins!");
    EXPECT_FALSE(Shown("UIPopup_DailyBonus/Card/BtnDoubleUp/Remain"));
    // TakeDailyBonus is not used here, because the test looks at both showings of the popup.
    // Closing the first one takes the plain bonus.
    ASSERT_TRUE(Click("UIPopup_DailyBonus/Card/BtnClose"));
    ASSERT_TRUE(StepUntil([&] { return PopupOpen(POPUP_TYPE::DAILYBONUS); }));
    // The new account's 5000 coins plus the day's 500. The video below adds the same 500 again,
    // which makes 6000.
    ASSERT_TRUE(StepUntil([&] { return user.m_basicInfo.iGameMoney == 5500; }));
    EXPECT_EQ(Label("UIPopup_DailyBonus/Card/BtnDoubleUp/Remain/Count"), "1");
    ASSERT_TRUE(Click("UIPopup_DailyBonus/Card/BtnDoubleUp"));
    ASSERT_TRUE(WatchVideo());
    ASSERT_TRUE(StepUntil([&] { return user.m_basicInfo.iGameMoney == 6000; }));
    StepSeconds(0.3f);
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
    // One spin per pass. The first is the free one, each later one is earned by a video, and the
    // loop ends when the result popup no longer offers another.
    for (;;) {
        ASSERT_TRUE(StepUntil([&] { return board->startSpin; })) << server->Log();
        ASSERT_TRUE(StepUntil([&] { return PopupOpen(POPUP_TYPE::SPIN_RESULT); }, 5.f));
        ++spins;
        const float turned = board->tf->LocalRotation();
        // The wheel must have come to rest exactly on the angle set for it before its segment is
        // worked out.
        EXPECT_FLOAT_EQ(turned, board->endRotVec.z);
        // The pointer's segment (counted from 1) holds the coins the server paid.
        const float into = std::fmod(-turned, 360.f);
        // Sixteen segments of 22.5 degrees make the circle. A wheel at -1125 degrees has `into`
        // 45, and 45 / 22.5 = 2 gives segment 3. At 355 the quotient rounds to 16, which the
        // modulo brings back to segment 1.
        const int segment = int(std::lround(into / 22.5f)) % 16 + 1;
        // The distance from the segment's centre, wrapped to the nearer side: at 355 degrees
        // segment 1 is 5 degrees away, not 355.
        const float off = std::remainder(into - float(segment - 1) * 22.5f, 360.f);
        // Half a segment is 11.25 degrees, so the limit keeps the pointer a full degree from
        // either edge; the small addition is for float rounding.
        EXPECT_LE(std::fabs(off), 10.25f + 1e-3f);
        // The result popup can open before the coins are credited, and the pay is computed from
        // the difference.
        ASSERT_TRUE(StepUntil([&] { return user.m_basicInfo.iGameMoney > before; }));
        EXPECT_EQ(board->boardLabelList[std::size_t(segment - 1)]->Text(),
                  std::to_string(user.m_basicInfo.iGameMoney - before));
        if (!Shown("UIPopup_SpinResult/Card/BtnSpinAgain")) break;
        // Taken before the next spin starts, so the difference in the next pass is that spin's pay
        // alone.
        before = user.m_basicInfo.iGameMoney;
        ASSERT_TRUE(Click("UIPopup_SpinResult/Card/BtnSpinAgain"));
        ASSERT_TRUE(WatchVideo());
    }
    // One free spin and three earned by videos.
    EXPECT_EQ(spins, 4);
    EXPECT_EQ(user.m_spinEnableCount, 0);
    EXPECT_EQ(user.m_spinAdsEnableCount, 0);
    EXPECT_TRUE(Shown("UIPopup_SpinResult/Card/NextAdsTime"));
    ASSERT_TRUE(Click("UIPopup_SpinResult/Card/BtnConfirm"));
    // Confirming the result closes the wheel's popup behind it too.
    EXPECT_FALSE(PopupOpen(POPUP_TYPE::SPIN));
    StepSeconds(0.2f);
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

TEST_F(LobbyFlow, ABuddyLimitReachedSaysSo) {
    // One buddy fills the list, so the second accept is the one that fails.
    settings = {"Buddies.MaxBuddies=1"};
    StartServer();
    StartClient();
    RegisterNewUser("lp-erin", "Erin5");
    TakeDailyBonus();
    ASSERT_TRUE(StepUntil([&] { return FriendManager::Get()->receivedFriendInfo; }));
    const int erin = MainUserDataInfo::Get()->m_basicInfo.iUid;
    auto ask = [&](servertest::TestClient& other) {
        CS_BUDDIES_REGIST_REQ req;
        req.iTargetUid = erin;
        other.Send(req);
        auto res = Await<SC_BUDDIES_REGIST_RES>(other);
        ASSERT_TRUE(res);
        ASSERT_EQ(res->sErrorCode, 0);
    };
    auto fred = OtherPlayer("lp-fred", "Fred6");
    auto gina = OtherPlayer("lp-gina", "Gina7");
    ask(*fred);
    ask(*gina);
    StepSeconds(0.5f);
    ASSERT_TRUE(StepUntil([&] { return !Shown("UIScene_Lobby/InviteRequest/Banner"); }, 5.f));

    // The first request accepted fills the list; accepting the second says so and keeps it.
    ASSERT_TRUE(StepUntil([&] { return Shown("UIScene_Lobby/BottomBar/BtnBuddies/New"); }));
    ASSERT_TRUE(Click("UIScene_Lobby/BottomBar/BtnBuddies"));
    ASSERT_TRUE(Click(std::string(Friends) + "TabRequests"));
    const std::string first = std::string(Friends) + "Requests/OnList/Grid/Slot_1/";
    const std::string second = std::string(Friends) + "Requests/OnList/Grid/Slot_2/";
    ASSERT_TRUE(StepUntil([&] { return Shown(second + "Player/Nickname"); }));
    StepSeconds(0.1f);
    ASSERT_TRUE(Click(first + "BtnAccept"));
    // Accepting removes a row and the remaining request moves up into Slot_1. The next click on
    // `first` therefore accepts the other player's request.
    ASSERT_TRUE(StepUntil([&] { return !Shown(second + "Player/Nickname"); }));
    // No box here means that the first accept went through, so the box below belongs to the
    // second.
    ASSERT_FALSE(BoxShown());
    StepSeconds(0.3f);
    ASSERT_TRUE(Click(first + "BtnAccept"));
    ASSERT_TRUE(StepUntil([&] { return BoxShown(); }, 5.f)) << server->Log();
    EXPECT_EQ(BoxMessage(), "Your buddy list is full.");
    Box()->OnClick_Confirm();
    StepSeconds(0.2f);
    EXPECT_TRUE(Shown(first + "Player/Nickname"));  // the request stays for later
    ASSERT_TRUE(Click(std::string(Friends) + "TabBuddies"));
    const std::string buddy = std::string(Friends) + "Buddies/OnList/Grid/Slot_1/";
    ASSERT_TRUE(StepUntil([&] { return Shown(buddy + "Player/Nickname"); }, 1.f));
    // One buddy and no more: the refused accept added nobody.
    EXPECT_FALSE(Shown(std::string(Friends) + "Buddies/OnList/Grid/Slot_2/Player/Nickname"));
}

TEST_F(LobbyFlow, TheServerGoneUnderAPopupShowsTheConnectionBoxAndReturnsToTheLogin) {
    StartServer();
    StartClient();
    RegisterNewUser("lp-hank", "Hank8");
    TakeDailyBonus();
    const int coins = MainUserDataInfo::Get()->m_basicInfo.iGameMoney;
    ASSERT_TRUE(Click("UIScene_Lobby/BottomBar/BtnSpin"));
    ASSERT_TRUE(PopupOpen(POPUP_TYPE::SPIN));

    server->Kill();
    ASSERT_TRUE(StepUntil([&] { return BoxShown(); }, 5.f));
    EXPECT_EQ(BoxMessage(), LocalizeManager::TXT("Connection_Lost"));
    EXPECT_EQ(Scene(), SCENE_TYPE::Scene_Lobby);
    Box()->OnClick_Confirm();
    ASSERT_TRUE(StepUntil([&] { return Scene() == SCENE_TYPE::Scene_Login; }));
    EXPECT_FALSE(PopupOpen(POPUP_TYPE::SPIN));
    EXPECT_EQ(OptionManager::Get()->GetLastLoginPCID(), "lp-hank");

    // The server back on the same data, the client restarted: the same account, coins and all.
    StartServer();
    StartClient();
    // The stored id signs in by itself.
    ASSERT_TRUE(StepUntil([&] { return Scene() == SCENE_TYPE::Scene_Lobby; })) << server->Log();
    EXPECT_FALSE(PopupOpen(POPUP_TYPE::SET_PROFILE));
    ASSERT_TRUE(StepUntil([&] { return MainUserDataInfo::Get()->m_basicInfo.iGameMoney == coins; }));
}

}  // namespace
