// Two whole clients without a window against a real dorvani-server on loopback: both ask for a
// four-seat online room, the server fills it with bots, and the match is played to the end on
// every screen, with a quick-chat phrase on the way.
#include <functional>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "../server/ServerProcess.h"
#include "app/ClientApp.h"
#include "engine/IngameManager.h"
#include "engine/MarkerCom.h"
#include "engine/Player.h"
#include "engine/PlayerController.h"
#include "match_ui/IngameUIHandler.h"
#include "match_ui/OnlinePlayerUI.h"
#include "network/Channel_Sender.h"
#include "runtime/Test.h"
#include "shell/MainUserDataInfo.h"
#include "shell/SceneControlManager.h"

namespace {

// Runs inside its client's frames, so the game's Get() accessors answer for that client.
class Probe : public rt::Component {
public:
    std::function<void()> each;

protected:
    void Update() override {
        if (each) each();
    }
};

struct Client {
    servertest::TempDir dir;
    std::unique_ptr<rt::Runtime> runtime;
    Probe* probe = nullptr;
    int uid = 0;
    bool inMatch = false, autoAsked = false, chatSent = false, over = false;
    std::map<int, int> seenBalloonFrom;  // sender uid -> seen
    std::map<int, int> ranks;            // uid -> rank at the end
};

class OnlineFlow : public testing::Test {
protected:
    void SetUp() override {
        server = std::make_unique<servertest::ServerProcess>(
            serverDir.path / "data",
            std::vector<std::string>{"Match.TurnWaitSec=3", "Match.BotFillSec=1", "Match.BotThinkMs=50",
                                     "Match.TurnNextWaitMs=2000"});
        ASSERT_TRUE(server->Running()) << server->Log();
    }

    void Start(Client& c) {
        c.runtime = std::make_unique<rt::Runtime>(rt::MakeDesktopServices(c.dir.path));
        ClientOptions options;
        options.cdnUrl = "http://127.0.0.1:" + std::to_string(server->httpPort);
        options.serverType = SERVERTYPE::Live;
        options.channelPort = server->channelPort;
        PrepareClient(*c.runtime, options);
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

    void Register(Client& c, const std::string& id, const std::string& nickname) {
        rt::Runtime& r = *c.runtime;
        ASSERT_TRUE(StepAll([&] { return rt::Test::IsShown(r, "UIScene_Login/LoginPC"); }));
        ASSERT_TRUE(rt::Test::Type(r, "UIScene_Login/LoginPC/InputID/Field", id));
        ASSERT_TRUE(rt::Test::Click(r, "UIScene_Login/LoginPC/BtnLoginPC"));
        ASSERT_TRUE(StepAll([&] { return rt::Test::IsShown(r, "UIPopup_SetProfile/Card/InputNickname"); }));
        StepAll([] { return false; }, 0.5f);
        ASSERT_TRUE(rt::Test::Type(r, "UIPopup_SetProfile/Card/InputNickname/Field", nickname));
        ASSERT_TRUE(rt::Test::Click(r, "UIPopup_SetProfile/Card/BtnCountry"));
        ASSERT_TRUE(rt::Test::Click(r, "UIPopup_SetProfile/Card/CountryPanel/CountrySlot_2"));
        ASSERT_TRUE(rt::Test::Click(r, "UIPopup_SetProfile/Card/BtnContinue"));
        ASSERT_TRUE(StepAll([&] { return rt::Test::IsShown(r, "UIScene_Lobby"); })) << server->Log();
        // A new account's first lobby offers the day's bonus: take it (it comes back once to offer
        // the doubling video).
        for (int k = 0; k < 2; ++k) {
            ASSERT_TRUE(StepAll([&] { return rt::Test::IsShown(r, "UIPopup_DailyBonus"); }));
            ASSERT_TRUE(rt::Test::Click(r, "UIPopup_DailyBonus/Card/BtnClose"));
        }
        StepAll([] { return false; }, 0.3f);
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
                for (const auto& p : PlayerController::Get().playerList)
                    if (p->isPlayed()) c.ranks[p->userId] = p->finishData ? p->finishData->byRankOrder : 0;
            }
        };
    }

    servertest::TempDir serverDir;
    std::unique_ptr<servertest::ServerProcess> server;
    Client a, b;
    std::vector<Client*> clients{&a, &b};
};

TEST_F(OnlineFlow, TwoClientsAndTwoBotsPlayAFourSeatMatchToTheSameRanking) {
    Start(a);
    Start(b);
    Register(a, "online-a", "Alice");
    Register(b, "online-b", "Bob");
    Play(a);
    Play(b);
    for (Client* c : clients) {
        rt::Runtime& r = *c->runtime;
        ASSERT_TRUE(rt::Test::Click(r, "UIScene_Lobby/Play/BtnPlayOnline"));
        ASSERT_TRUE(rt::Test::Click(r, "UIPopup_Matching_MultiMode/Card/BtnNext"));
        ASSERT_TRUE(rt::Test::Click(r, "UIPopup_Matching_MultiStep02/Card/BtnPlay"));
    }
    ASSERT_TRUE(StepAll([&] { return a.inMatch && b.inMatch; }, 60.f)) << server->Log();
    ASSERT_TRUE(StepAll([&] { return a.over && b.over; }, 1500.f)) << server->Log();
    EXPECT_EQ(a.ranks, b.ranks);
    EXPECT_EQ(a.ranks.size(), 4u);
    int placed = 0;
    for (const auto& [uid, rank] : a.ranks) placed += rank > 0 ? 1 : 0;
    EXPECT_GE(placed, 3);
    // Every screen showed both players' phrases on their panels.
    EXPECT_TRUE(a.seenBalloonFrom.contains(b.uid) && a.seenBalloonFrom.contains(a.uid));
    EXPECT_TRUE(b.seenBalloonFrom.contains(a.uid) && b.seenBalloonFrom.contains(b.uid));
}

}  // namespace
