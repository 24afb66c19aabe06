// Two whole clients without a window against a real dorvani-server on loopback: both ask for a
// four-seat online room, filled by dorvani-bot or the server's bots, and the match is played to
// the end on every screen, with a quick-chat phrase on the way; seats that drop come back.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "ClientFixture.h"
#include "app/ClientApp.h"
#include "engine/IngameManager.h"
#include "engine/IngamePacketManager.h"
#include "engine/MarkerCom.h"
#include "engine/Player.h"
#include "engine/PlayerController.h"
#include "match_ui/IngameUIHandler.h"
#include "match_ui/OnlinePlayerUI.h"
#include "match_ui/RoomManager.h"
#include "network/Channel_Receiver.h"
#include "network/Channel_Sender.h"
#include "runtime/Test.h"
#include "shell/LocalizeManager.h"
#include "shell/MainUserDataInfo.h"
#include "shell/SceneControlManager.h"
#include "ui/UIComMessageBox.h"
#include "ui/UIHandler_MsgBox.h"

namespace {

// Runs inside its client's frames, so the game's Get() accessors answer for that client.
class Probe : public rt::Component {
public:
    std::function<void()> each;
    std::function<void()> once;

protected:
    void Update() override {
        if (once) std::exchange(once, nullptr)();
        if (each) each();
    }
};

#ifdef DORVANI_BOT_BIN
// A dorvani-bot process whose --events log goes to a file, so it can be killed at any moment.
class BotProcess {
public:
    BotProcess(int port, const std::string& id, const std::filesystem::path& out) : m_out(out) {
        m_pid = ::fork();
        if (m_pid != 0) return;
        const int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(fd, 1);
        ::dup2(fd, 2);
        const std::string portText = std::to_string(port);
        ::execl(DORVANI_BOT_BIN, DORVANI_BOT_BIN, "--log-level", "warn", "--timeout", "300", "--port",
                portText.c_str(), "--events", "--seats", "4", "--id", id.c_str(), nullptr);
        ::_exit(127);
    }
    ~BotProcess() {
        if (m_pid > 0) Kill();
    }
    void Kill() {
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }
    bool Exited() {
        int status = 0;
        if (m_pid <= 0 || ::waitpid(m_pid, &status, WNOHANG) != m_pid) return m_pid <= 0;
        m_pid = -1;
        m_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return true;
    }
    int Code() const { return m_code; }
    std::string Log() const {
        std::ifstream in(m_out);
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
    }
    std::string Line(const std::string& prefix) const {
        std::ifstream in(m_out);
        std::string l, found;
        while (std::getline(in, l))
            if (l.rfind(prefix, 0) == 0) found = l;
        return found;
    }

private:
    std::filesystem::path m_out;
    pid_t m_pid = -1;
    int m_code = -1;
};
#endif

struct Client {
    servertest::TempDir dir;
    std::unique_ptr<rt::Runtime> runtime;
    Probe* probe = nullptr;
    int uid = 0;
    bool inMatch = false, autoAsked = false, chatSent = false, over = false;
    std::map<int, int> seenBalloonFrom;  // sender uid -> seen
    std::map<int, int> ranks;            // uid -> rank at the end
    std::string ranking;                 // as dorvani-bot prints it: board list index = rank
    // Wall-clock gaps between changes of whose turn it is and what that seat does.
    std::pair<const void*, int> lastTurn{nullptr, -1};
    std::chrono::steady_clock::time_point lastChange{};
    double longestStallSec = 0;
};

class OnlineFlow : public testing::Test {
protected:
    void SetUp() override {
        server = std::make_unique<servertest::ServerProcess>(serverDir.path / "data", Settings());
        ASSERT_TRUE(server->Running()) << server->Log();
    }

    void Start(Client& c) {
        c.inMatch = c.autoAsked = c.chatSent = c.over = false;
        c.lastTurn = {nullptr, -1};
        c.runtime = std::make_unique<rt::Runtime>(rt::MakeDesktopServices(c.dir.path));
        PrepareClient(*c.runtime, clienttest::ServerOptions(*server));
        rt::GameObject* node = c.runtime->CreateObject("Probe");
        c.runtime->DontDestroyOnLoad(node);
        c.probe = node->AddComponent<Probe>();
    }

    // Steps every client until `done`; false after `seconds` of engine time.
    bool StepAll(const std::function<bool()>& done, float seconds = 30.f) {
        for (float t = 0; t < seconds; t += rt::Test::Dt) {
            if (done()) return true;
            for (Client* c : clients) c->runtime->Step(rt::Test::Dt);
            ::usleep(1000);  // real sockets and the server's timers need real time
        }
        return done();
    }

    // Steps every client until `done`, for up to `seconds` of wall-clock time: the server's own
    // waits (a room's bot fill, its pauses before it plays a turn) run on its clock, which the
    // engine's steps outpace.
    bool StepAllWall(const std::function<bool()>& done, double seconds) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end)
            if (StepAll(done, 1.f)) return true;
        return done();
    }

    void Register(Client& c, const std::string& id, const std::string& nickname) {
        rt::Runtime& r = *c.runtime;
        ASSERT_TRUE(StepAll([&] { return rt::Test::IsShown(r, "UIScene_Login/LoginPC"); }));
        ASSERT_NO_FATAL_FAILURE(clienttest::TypeDesktopId(r, id));
        ASSERT_TRUE(StepAll([&] { return rt::Test::IsShown(r, "UIPopup_SetProfile/Card/InputNickname"); }));
        StepAll([] { return false; }, 0.5f);
        ASSERT_NO_FATAL_FAILURE(clienttest::FillProfile(r, nickname));
        ASSERT_TRUE(StepAll([&] { return rt::Test::IsShown(r, "UIScene_Lobby"); })) << server->Log();
        // A new account's first lobby offers the day's bonus: take it (it comes back once to offer
        // the doubling video).
        for (int k = 0; k < 2; ++k) {
            ASSERT_TRUE(StepAll([&] { return rt::Test::IsShown(r, "UIPopup_DailyBonus"); }));
            ASSERT_TRUE(rt::Test::Click(r, "UIPopup_DailyBonus/Card/BtnClose"));
        }
        StepAll([] { return false; }, 0.3f);
    }

    // Alice and Bob, two new accounts ("<prefix>-a" and "<prefix>-b") in the lobby, ready to play.
    void AliceAndBob(const std::string& prefix) {
        Start(a);
        Start(b);
        Register(a, prefix + "-a", "Alice");
        Register(b, prefix + "-b", "Bob");
        Play(a);
        Play(b);
    }

    // A client started again on its data folder signs in by itself with its stored id; if it
    // shows the sign-in panel instead, the user types the id, as they would.
    void SignInAgain(Client& c, const std::string& id) {
        rt::Runtime& r = *c.runtime;
        ASSERT_TRUE(
            StepAll([&] { return c.inMatch || rt::Test::IsShown(r, "UIScene_Login/LoginPC"); }, 60.f));
        if (c.inMatch) return;
        clienttest::TypeDesktopId(r, id);
    }

    void AskForAFourSeatRoom(Client& c) {
        rt::Runtime& r = *c.runtime;
        ASSERT_TRUE(rt::Test::Click(r, "UIScene_Lobby/Play/BtnPlayOnline"));
        ASSERT_TRUE(rt::Test::Click(r, "UIPopup_Matching_MultiMode/Card/BtnNext"));
        ASSERT_TRUE(rt::Test::Click(r, "UIPopup_Matching_MultiStep02/Card/BtnPlay"));
    }

    // What a player does in the match: switches on automatic rolling, taps a listed token when it
    // has a choice, says hello once, and notes the balloons and the final ranking.
    static void Play(Client& c) {
        c.probe->each = [&c] {
            if (MainUserDataInfo* user = MainUserDataInfo::Get()) c.uid = user->m_basicInfo.iUid;
            IngameUIHandler* screen = IngameUIHandler::Get();
            if (!screen || !PlayerController::Exists() || !PlayerController::Get().Me()) return;
            c.inMatch = true;
            Player& me = *PlayerController::Get().Me();
            const Player* turn = IngameManager::Get().TurnPlayer();
            const std::pair<const void*, int> now{turn, turn ? static_cast<int>(turn->State()) : -1};
            const auto clock = std::chrono::steady_clock::now();
            if (now != c.lastTurn) {
                if (c.lastTurn.first)
                    c.longestStallSec = std::max(c.longestStallSec,
                                                 std::chrono::duration<double>(clock - c.lastChange).count());
                c.lastTurn = now;
                c.lastChange = clock;
            }
            if (!c.autoAsked && IngameManager::Get().TurnPlayer()) {
                c.autoAsked = true;
                if (PlayerUI* panel = screen->AutoRollPanel()) panel->OnClick_Auto();
            }
            if (!c.chatSent && IngameManager::Get().TurnPlayer()) {
                c.chatSent = true;
                Channel_Sender::Get()->ROOM_CHAT(0, 0, 2);
            }
            if (me.isMovable())
                for (MarkerCom* m : me.markerList)
                    if (m->EnableSelect()) {
                        m->OnClick();
                        break;
                    }
            for (const auto& p : PlayerController::Get().playerList)
                if (p->isPlayed())
                    if (OnlinePlayerUI* panel = screen->OnlinePanelOfUser(p->userId))
                        if (panel->talkBalloonActiveSec > 0) c.seenBalloonFrom[p->userId] = 1;
            if (screen->MatchOver() && !c.over) {
                c.over = true;
                std::map<int, int> byList;
                for (const auto& p : PlayerController::Get().playerList)
                    if (p->isPlayed()) {
                        const int rank = p->finishData ? p->finishData->byRankOrder : 0;
                        c.ranks[p->userId] = rank;
                        byList[p->serverZoneIndex - 1] = rank;
                    }
                std::ostringstream line;
                line << "ranking";
                for (auto [list, rank] : byList) line << ' ' << list << '=' << rank;
                c.ranking = line.str();
            }
        };
    }

    // A second probe on the client, for a test's own checks beside Play's.
    static Probe* AddProbe(Client& c) {
        rt::GameObject* node = c.runtime->CreateObject("TestProbe");
        c.runtime->DontDestroyOnLoad(node);
        return node->AddComponent<Probe>();
    }

    // Asks for an online room of `seats` from the lobby.
    void AskForARoom(Client& c, int seats) {
        rt::Runtime& r = *c.runtime;
        ASSERT_TRUE(rt::Test::Click(r, "UIScene_Lobby/Play/BtnPlayOnline"));
        ASSERT_TRUE(rt::Test::Click(r, "UIPopup_Matching_MultiMode/Card/BtnNext"));
        ASSERT_TRUE(
            rt::Test::Click(r, "UIPopup_Matching_MultiStep02/Card/Btn_Player_" + std::to_string(seats)));
        ASSERT_TRUE(rt::Test::Click(r, "UIPopup_Matching_MultiStep02/Card/BtnPlay"));
    }

    virtual std::vector<std::string> Settings() const {
        return {"Match.TurnWaitSec=3", "Match.BotFillSec=1", "Match.BotThinkMs=50",
                "Match.TurnNextWaitMs=2000", "Match.ServerPlayMs=100"};
    }

    servertest::TempDir serverDir;
    std::unique_ptr<servertest::ServerProcess> server;
    Client a, b;
    std::vector<Client*> clients{&a, &b};
};

TEST_F(OnlineFlow, TwoClientsAndTwoBotsPlayAFourSeatMatchToTheSameRanking) {
    AliceAndBob("online");
    for (Client* c : clients) AskForAFourSeatRoom(*c);
    ASSERT_TRUE(StepAllWall([&] { return a.inMatch && b.inMatch; }, 60.0)) << server->Log();
    ASSERT_TRUE(StepAllWall([&] { return a.over && b.over; }, 300.0)) << server->Log();
    EXPECT_EQ(a.ranks, b.ranks);
    EXPECT_EQ(a.ranks.size(), 4u);
    int placed = 0;
    for (const auto& [uid, rank] : a.ranks) placed += rank > 0 ? 1 : 0;
    EXPECT_GE(placed, 3);
    // Every screen showed both players' phrases on their panels.
    EXPECT_TRUE(a.seenBalloonFrom.contains(b.uid) && a.seenBalloonFrom.contains(a.uid));
    EXPECT_TRUE(b.seenBalloonFrom.contains(a.uid) && b.seenBalloonFrom.contains(b.uid));
}

// A friend game: the two become buddies through the server, the host makes a room and invites
// the other from its buddy list, the other joins from the lobby's banner, and the host starts.
TEST_F(OnlineFlow, BuddiesPlayAFriendGameFromAnInvitationToTheEnd) {
    AliceAndBob("friend");
    ASSERT_TRUE(StepAll([&] { return a.uid != 0 && b.uid != 0; }));
    rt::Runtime& ra = *a.runtime;
    rt::Runtime& rb = *b.runtime;

    // Alice asks, Bob accepts on his requests tab.
    a.probe->once = [&] { Channel_Sender::Get()->BUDDIES_REGIST_REQ(b.uid); };
    ASSERT_TRUE(StepAll([&] { return rt::Test::IsShown(rb, "UIScene_Lobby/BottomBar/BtnBuddies/New"); }));
    ASSERT_TRUE(rt::Test::Click(rb, "UIScene_Lobby/BottomBar/BtnBuddies"));
    ASSERT_TRUE(rt::Test::Click(rb, "UIPopup_FriendsInfo/Card/TabRequests"));
    const std::string request = "UIPopup_FriendsInfo/Card/Requests/OnList/Grid/Slot_1/";
    ASSERT_TRUE(StepAll([&] { return rt::Test::IsShown(rb, request + "Player/Nickname"); }));
    StepAll([] { return false; }, 0.1f);
    ASSERT_TRUE(rt::Test::Click(rb, request + "BtnAccept"));
    ASSERT_TRUE(
        StepAll([&] { return rt::Test::IsShown(rb, "UIPopup_FriendsInfo/Card/Requests/EmptyList"); }));
    ASSERT_TRUE(rt::Test::Click(rb, "UIPopup_FriendsInfo/Card/BtnClose"));

    // Alice makes a room and invites Bob from the buddy list it opens.
    ASSERT_TRUE(rt::Test::Click(ra, "UIScene_Lobby/Play/BtnPlayFriend"));
    ASSERT_TRUE(rt::Test::Click(ra, "UIPopup_FriendGameStep01/Card/PanelCreate/BtnCreateRoom"));
    ASSERT_TRUE(StepAll([&] {
        return rt::Test::IsShown(ra, "UIPopup_FriendGameStep02/Card/Other_1/BtnInvite");
    })) << server->Log();
    EXPECT_FALSE(rt::Test::IsShown(ra, "UIPopup_FriendGameStep02/Card/BtnPlay"));
    ASSERT_TRUE(rt::Test::Click(ra, "UIPopup_FriendGameStep02/Card/Other_1/BtnInvite"));
    // The room's own invite popup, not the lobby's buddies popup.
    EXPECT_FALSE(rt::Test::IsShown(ra, "UIPopup_FriendsInfo"));
    ASSERT_TRUE(StepAll([&] { return !rt::Test::IsShown(ra, "Loading/LoadingLarge"); }));
    ASSERT_TRUE(rt::Test::Click(ra, "UIPopup_FriendGameInvite/Card/TabFaceBook"));
    ASSERT_TRUE(StepAll([&] { return !rt::Test::IsShown(ra, "Loading/LoadingLarge"); }));
    ASSERT_TRUE(rt::Test::Click(ra, "UIPopup_FriendGameInvite/Card/TabBuddies"));
    const std::string buddy = "UIPopup_FriendGameInvite/Card/Buddies/OnList/Grid/Slot_1/";
    ASSERT_TRUE(StepAll([&] { return rt::Test::IsShown(ra, buddy + "Player/Nickname"); }));
    EXPECT_EQ(rt::Test::LabelText(ra, buddy + "Player/Nickname"), "Bob");
    StepAll([] { return false; }, 0.1f);
    ASSERT_TRUE(rt::Test::Click(ra, buddy + "BtnInvite"));
    EXPECT_FALSE(rt::Test::IsShown(ra, "UIPopup_FriendGameStep01"));
    EXPECT_FALSE(rt::Test::IsShown(ra, "UIPopup_FriendGameInvite"));
    EXPECT_TRUE(rt::Test::IsShown(ra, "UIPopup_FriendGameStep02"));

    // Bob takes the invitation from the banner and is in Alice's room.
    ASSERT_TRUE(StepAll([&] {
        return rt::Test::IsShown(rb, "UIScene_Lobby/InviteRequest/Banner/InviteGame");
    })) << server->Log();
    ASSERT_TRUE(rt::Test::Click(rb, "UIScene_Lobby/InviteRequest/Banner/BtnAccept"));
    ASSERT_TRUE(StepAll([&] { return rt::Test::IsShown(rb, "UIPopup_FriendGameStep02"); })) << server->Log();
    EXPECT_FALSE(rt::Test::IsShown(rb, "UIPopup_FriendGameStep02/Card/BtnPlay"));

    // Only the host starts, once Bob is in.
    ASSERT_TRUE(StepAll([&] { return rt::Test::IsShown(ra, "UIPopup_FriendGameStep02/Card/BtnPlay"); }));
    ASSERT_TRUE(rt::Test::Click(ra, "UIPopup_FriendGameStep02/Card/BtnPlay"));
    ASSERT_TRUE(StepAllWall([&] { return a.inMatch && b.inMatch; }, 60.0)) << server->Log();
    ASSERT_TRUE(StepAllWall([&] { return a.over && b.over; }, 300.0)) << server->Log();
    EXPECT_EQ(a.ranks, b.ranks);
    ASSERT_EQ(a.ranks.size(), 2u);
    EXPECT_NE(a.ranks[a.uid], a.ranks[b.uid]);
    EXPECT_TRUE(a.seenBalloonFrom.contains(b.uid) && b.seenBalloonFrom.contains(a.uid));
}

// The match of a rejoin record ended before the client asked for it: the server refuses (60), the
// client forgets the record and takes events again, and its next match is played to the end.
TEST_F(OnlineFlow, ARefusedRejoinIsForgottenAndTheNextMatchPlays) {
    Start(a);
    clients = {&a};
    Register(a, "refused-a", "Alice");
    Play(a);
    Probe* probe = AddProbe(a);
    bool ignoring = false, recordKept = true, refused = false;
    probe->each = [&] {
        if (IngamePacketManager::Exists()) ignoring = IngamePacketManager::Get().isIgnore;
        if (MainUserDataInfo* user = MainUserDataInfo::Get()) recordKept = user->isRejoin();
    };
    probe->once = [&] {
        Channel_Receiver::Get()->m_errorListener = [&](std::int16_t code) {
            refused = refused || code == 60;
        };
        SC_ROOM_REJOIN_INFO gone;
        gone.iRoomNumber = 424242;
        MainUserDataInfo::Get()->SetRejoinInfo(gone);
        MainUserDataInfo::Get()->CheckRejoin();
    };
    ASSERT_TRUE(StepAll([&] { return refused; })) << server->Log();
    StepAll([] { return false; }, 0.2f);
    EXPECT_FALSE(ignoring);
    EXPECT_FALSE(recordKept);
    AskForAFourSeatRoom(a);
    ASSERT_TRUE(StepAllWall([&] { return a.inMatch; }, 60.0)) << server->Log();
    ASSERT_TRUE(StepAllWall([&] { return a.over; }, 300.0)) << server->Log();
    EXPECT_GT(a.ranks[a.uid], 0) << "the user's seat gave up: its turns never arrived";
}

// Alice taps Back in the waiting room just as Bob's arrival starts the two-seat room: her exit
// reaches the server before her scene has loaded, so she is back in the lobby with her stake, and
// Bob's match ends without her.
TEST_F(OnlineFlow, ABackTapAcrossTheRoomsStartReturnsToTheLobbyWithTheStake) {
    AliceAndBob("crossing");
    Probe* probeA = AddProbe(a);
    int coins = -1;
    bool lobby = false, matchScreen = false;
    probeA->each = [&] {
        if (const MainUserDataInfo* user = MainUserDataInfo::Get()) coins = user->m_basicInfo.iGameMoney;
        lobby = SceneControlManager::Get().CurrentSceneType() == SCENE_TYPE::Scene_Lobby;
        matchScreen = matchScreen || IngameUIHandler::Get() != nullptr;
    };
    StepAll([] { return false; }, 0.2f);
    const int before = coins;
    ASSERT_GT(before, 0);
    AskForARoom(a, 2);
    ASSERT_TRUE(StepAll([&] { return rt::Test::IsShown(*a.runtime, "UIPopup_Matching_MultiPlayer"); }))
        << server->Log();
    // Only Bob runs: the start waits unread on Alice's connection when she taps Back.
    clients = {&b};
    AskForARoom(b, 2);
    ASSERT_TRUE(StepAllWall([&] { return b.inMatch; }, 60.0)) << server->Log();
    clients = {&a, &b};
    ASSERT_TRUE(rt::Test::Click(*a.runtime, "UIPopup_Matching_MultiPlayer/Card/BtnBack"));
    ASSERT_TRUE(StepAllWall([&] { return b.over; }, 120.0)) << server->Log();
    StepAll([] { return false; }, 1.f);
    EXPECT_TRUE(lobby);
    EXPECT_FALSE(a.inMatch && !lobby) << "a match scene that never receives events";
    EXPECT_EQ(coins, before) << server->Log();
    EXPECT_FALSE(a.over);
}

// Bob leaves Alice's friend room as she taps Play: the server refuses (50) and takes them out of
// the room; her screen closes it too, and she can make a new room at once.
TEST_F(OnlineFlow, ARefusedPlayInAFriendRoomLeavesTheHostFreeToPlayAgain) {
    AliceAndBob("refused");
    rt::Runtime& ra = *a.runtime;
    rt::Runtime& rb = *b.runtime;
    ASSERT_TRUE(rt::Test::Click(ra, "UIScene_Lobby/Play/BtnPlayFriend"));
    ASSERT_TRUE(rt::Test::Click(ra, "UIPopup_FriendGameStep01/Card/PanelCreate/BtnCreateRoom"));
    int number = 0;
    Probe* probeA = AddProbe(a);
    probeA->each = [&] { number = RoomManager::Get().m_roomNumber; };
    ASSERT_TRUE(StepAll([&] { return number != 0 && rt::Test::IsShown(ra, "UIPopup_FriendGameStep02"); }));
    ASSERT_TRUE(rt::Test::Click(rb, "UIScene_Lobby/Play/BtnPlayFriend"));
    ASSERT_TRUE(rt::Test::Click(rb, "UIPopup_FriendGameStep01/Card/TabJoin"));
    ASSERT_TRUE(rt::Test::Type(rb, "UIPopup_FriendGameStep01/Card/PanelJoin/InputRoomCode/Field",
                               std::to_string(number)));
    ASSERT_TRUE(rt::Test::Click(rb, "UIPopup_FriendGameStep01/Card/PanelJoin/BtnJoinRoom"));
    ASSERT_TRUE(StepAll([&] { return rt::Test::IsShown(ra, "UIPopup_FriendGameStep02/Card/BtnPlay"); }))
        << server->Log();
    // Bob leaves; Alice, not yet told, taps Play.
    clients = {&b};
    ASSERT_TRUE(rt::Test::Click(rb, "UIPopup_FriendGameStep02/Card/BtnBack"));
    ASSERT_TRUE(StepAll([&] { return !rt::Test::IsShown(rb, "UIPopup_FriendGameStep02"); })) << server->Log();
    clients = {&a, &b};
    ASSERT_TRUE(rt::Test::Click(ra, "UIPopup_FriendGameStep02/Card/BtnPlay"));
    ASSERT_TRUE(StepAll([&] { return rt::Test::IsShown(ra, "MessageBox/Box"); })) << server->Log();
    EXPECT_FALSE(rt::Test::IsShown(ra, "UIPopup_FriendGameStep02"));
    ASSERT_TRUE(rt::Test::Click(ra, "MessageBox/Box/Card/BtnConfirm"));
    // Nothing keeps her in the old room: a new one is made.
    const int old = number;
    ASSERT_TRUE(rt::Test::Click(ra, "UIScene_Lobby/Play/BtnPlayFriend"));
    ASSERT_TRUE(rt::Test::Click(ra, "UIPopup_FriendGameStep01/Card/PanelCreate/BtnCreateRoom"));
    ASSERT_TRUE(StepAll([&] { return number != old && rt::Test::IsShown(ra, "UIPopup_FriendGameStep02"); }))
        << server->Log();
    EXPECT_FALSE(rt::Test::IsShown(ra, "MessageBox/Box"));
}

// Alice lets her turns pass: the server counts each missed turn once, her panel says what is
// left, and the warning comes before the last (the third).
TEST_F(OnlineFlow, MissedTurnsShowTheChancesLeftAndWarnBeforeTheLast) {
    Start(a);
    clients = {&a};
    Register(a, "idle-a", "Alice");
    Probe* probe = AddProbe(a);
    std::vector<std::string> seen;
    bool warned = false;
    probe->each = [&] {
        IngameUIHandler* screen = IngameUIHandler::Get();
        if (!screen || !PlayerController::Exists() || !PlayerController::Get().Me()) return;
        a.inMatch = true;
        const Player& me = *PlayerController::Get().Me();
        if (OnlinePlayerUI* panel = screen->OnlinePanelOfUser(me.userId))
            if (seen.empty() || seen.back() != panel->chancesLabel->Text())
                seen.push_back(panel->chancesLabel->Text());
        warned = warned || screen->HintText().find("miss one more turn") != std::string::npos;
    };
    AskForAFourSeatRoom(a);
    ASSERT_TRUE(StepAllWall([&] { return a.inMatch; }, 60.0)) << server->Log();
    ASSERT_TRUE(StepAllWall([&] { return !seen.empty() && seen.back() == "0 chances left"; }, 120.0))
        << server->Log();
    const std::vector<std::string> expected{"", "2 chances left", "Last chance!", "0 chances left"};
    EXPECT_EQ(seen, expected);
    EXPECT_TRUE(warned);
}

// A server killed in the middle of a match: every client ends it with the notice that the stake
// was returned, and once the server answers again each is back in the lobby with its coins of
// before the match.
TEST_F(OnlineFlow, AServerDeadInTheMiddleOfAMatchEndsItEverywhereWithTheStakeReturned) {
    AliceAndBob("cut");
    struct Seen {
        int coins = -1;
        std::string box;
        bool lobby = false;
    };
    std::map<Client*, Seen> seen;
    for (Client* c : clients)
        AddProbe(*c)->each = [&seen, c] {
            Seen& s = seen[c];
            if (const MainUserDataInfo* user = MainUserDataInfo::Get())
                s.coins = user->m_basicInfo.iGameMoney;
            UIHandler_MsgBox* box = UIHandler_MsgBox::Get();
            UIComMessageBox* shown = box ? box->m_msgBox.Get() : nullptr;
            s.box = shown && shown->IsShown() ? shown->m_lableMessage.Get()->Text() : std::string();
            s.lobby = SceneControlManager::Get().CurrentSceneType() == SCENE_TYPE::Scene_Lobby;
        };
    StepAll([] { return false; }, 0.2f);
    const int coinsA = seen[&a].coins, coinsB = seen[&b].coins;
    for (Client* c : clients) AskForAFourSeatRoom(*c);
    ASSERT_TRUE(StepAllWall([&] { return a.inMatch && b.inMatch; }, 60.0)) << server->Log();
    ASSERT_TRUE(StepAllWall([&] { return seen[&a].coins < coinsA && seen[&b].coins < coinsB; }, 20.0));

    const int channel = server->channelPort, http = server->httpPort;
    server->Kill();
    const std::string notice = LocalizeManager::TXT("Connection_Lost_Match");
    ASSERT_TRUE(StepAll([&] { return seen[&a].box == notice && seen[&b].box == notice; }, 20.f))
        << seen[&a].box << " / " << seen[&b].box;
    // The server back on the same data and ports; the stakes held for the cut match go back.
    server = std::make_unique<servertest::ServerProcess>(
        serverDir.path / "data", std::vector<std::string>{"Server.ChannelPort=" + std::to_string(channel),
                                                          "Server.HttpPort=" + std::to_string(http)});
    ASSERT_TRUE(server->Running()) << server->Log();
    for (Client* c : clients) {
        c->inMatch = false;
        c->probe->once = [] { UIHandler_MsgBox::Get()->m_msgBox.Get()->OnClick_Confirm(); };
    }
    ASSERT_TRUE(StepAllWall([&] { return seen[&a].lobby && seen[&b].lobby; }, 60.0)) << server->Log();
    EXPECT_TRUE(StepAllWall([&] { return seen[&a].coins == coinsA && seen[&b].coins == coinsB; }, 20.0))
        << seen[&a].coins << " of " << coinsA << ", " << seen[&b].coins << " of " << coinsB;
}

#ifdef DORVANI_BOT_BIN
// The server fills a room only after a while, so the bot process takes the third seat first.
class OnlineFlowWithBot : public OnlineFlow {
protected:
    std::vector<std::string> Settings() const override {
        return {"Match.TurnWaitSec=3", "Match.BotFillSec=2", "Match.BotThinkMs=50",
                "Match.TurnNextWaitMs=2000"};
    }
    // Both clients and the bot process are in one room that a server bot completes.
    void MatchWithBot(std::unique_ptr<BotProcess>& bot) {
        AliceAndBob("bot");
        for (Client* c : clients) AskForAFourSeatRoom(*c);
        bot = std::make_unique<BotProcess>(server->channelPort, "bot-c", serverDir.path / "bot1.log");
        ASSERT_TRUE(StepAllWall([&] { return a.inMatch && b.inMatch; }, 60.0)) << server->Log() << bot->Log();
    }
};

TEST_F(OnlineFlowWithBot, TwoClientsABotProcessAndAServerBotEndWithTheServersRanking) {
    std::unique_ptr<BotProcess> bot;
    MatchWithBot(bot);
    ASSERT_TRUE(StepAllWall([&] { return a.over && b.over && bot->Exited(); }, 300.0)) << server->Log();
    EXPECT_EQ(bot->Code(), 0);
    EXPECT_EQ(a.ranks, b.ranks);
    EXPECT_EQ(a.ranks.size(), 4u);
    // The bot prints what the server reported: the same ranking, seat by seat.
    EXPECT_EQ(a.ranking, bot->Line("ranking"));
    EXPECT_EQ(b.ranking, bot->Line("ranking"));
    EXPECT_TRUE(a.seenBalloonFrom.contains(b.uid) && b.seenBalloonFrom.contains(a.uid));
}

TEST_F(OnlineFlowWithBot, AKilledBotAndARestartedClientRejoinAndFinishWithoutStallingTheOthers) {
    std::unique_ptr<BotProcess> bot;
    MatchWithBot(bot);
    int moves = 0;
    const void* last = nullptr;
    auto turnsPassed = [&](int n) {
        return [&, n] {
            const void* t = a.lastTurn.first;
            if (t != last) ++moves, last = t;
            return moves >= n;
        };
    };
    ASSERT_TRUE(StepAll(turnsPassed(6), 120.f));
    // SIGKILL: the bot's socket closes with no goodbye; the same account comes back.
    bot->Kill();
    ASSERT_TRUE(StepAll(turnsPassed(9), 120.f));
    bot = std::make_unique<BotProcess>(server->channelPort, "bot-c", serverDir.path / "bot2.log");
    // The client goes the same way: its runtime is dropped whole, and a new one on its folder.
    ASSERT_TRUE(StepAll(turnsPassed(12), 120.f));
    clients = {&a};
    b.runtime.reset();
    ASSERT_TRUE(StepAll(turnsPassed(15), 120.f));
    Start(b);
    clients = {&a, &b};
    Play(b);
    SignInAgain(b, "bot-b");
    ASSERT_TRUE(StepAllWall([&] { return b.inMatch; }, 60.0)) << server->Log();
    ASSERT_TRUE(StepAllWall([&] { return a.over && b.over && bot->Exited(); }, 300.0)) << server->Log();
    EXPECT_EQ(bot->Code(), 0);
    EXPECT_FALSE(bot->Line("ranking").empty());
    // Seats finished before the rejoin are ranked from the rejoin record's order; every rank
    // the rejoined screen shows agrees with the other screen's.
    for (const auto& [uid, rank] : b.ranks) {
        if (rank > 0) {
            EXPECT_EQ(a.ranks[uid], rank) << uid;
        }
    }
    EXPECT_EQ(b.ranks.size(), 4u);
    // A roll, a choice and the acknowledgement each wait at most the turn time (3 s, 2 s).
    EXPECT_LT(a.longestStallSec, 3.0 + 1.5) << a.longestStallSec;
}

// The server's fill comes well after the bot process and both clients are in, and still comes: the
// wait for it is on the server's clock, not the engine's (60 engine seconds pass in about 4 real).
class OnlineFlowWithLateFill : public OnlineFlowWithBot {
protected:
    std::vector<std::string> Settings() const override {
        return {"Match.TurnWaitSec=3", "Match.BotFillSec=4", "Match.BotThinkMs=50",
                "Match.TurnNextWaitMs=2000"};
    }
};

TEST_F(OnlineFlowWithLateFill, ARoomOfTwoClientsAndABotProcessIsFilledAfterTheWait) {
    std::unique_ptr<BotProcess> bot;
    const auto asked = std::chrono::steady_clock::now();
    MatchWithBot(bot);
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - asked).count(), 20.0);
}
#endif

}  // namespace
