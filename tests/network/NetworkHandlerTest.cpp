/*
 * Runs the client's network handler against a loopback channel server, then tests two pieces
 * beside it: the server list and the main-thread message queue. The connection tests mostly sign
 * in through the fixture, send requests with `sender`, read them back with server.ReadPacket, and
 * step frames until an answer has reached the components registered with `receiver`. The
 * ServerInfo tests check which entry is picked and which address it carries. The queue tests post
 * messages, from the main thread or from several workers at once, and drain them with Step.
 */
#include "network/NetworkHandler.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "ChannelFixture.h"
#include "network/MainMessageHandler.h"

using nettest::ChannelFixture;
using nettest::ChannelTestServer;

namespace {

class NetworkHandlerTest : public testing::Test, public ChannelFixture {};

TEST_F(NetworkHandlerTest, PacketNumbersKeepRisingAcrossConnectionObjects) {
    auto login = SignIn();
    ASSERT_TRUE(login);
    EXPECT_EQ(login->header.packetNumbering, 2);  // key request 1, login 2

    // Entering the login scene again: a new connection object, key 0, numbering goes on.
    ChannelSocket* first = Channel();
    // From here on `first` is only compared as an address and not dereferenced, since its object
    // has been replaced.
    handler->Initialize();
    EXPECT_NE(Channel(), first);
    EXPECT_EQ(Channel()->GetPrivateKey(), 0u);
    // The server has to go back to 0 together with the client, because ReadPacket unscrambles with
    // this key.
    server.privateKey = 0;
    ASSERT_TRUE(Connect());
    auto key = server.ReadPacket();
    ASSERT_TRUE(key);
    EXPECT_EQ(key->header.pktId, static_cast<int>(C2S::CS_ENCRYPT_KEY_REQ));
    // Numbers 1 and 2 went over the first connection, so the new key request carries 3 instead of
    // starting at 1 again.
    EXPECT_EQ(key->header.packetNumbering, 3);
}

TEST_F(NetworkHandlerTest, EveryPacketHasItsOwnInstantKey) {
    ASSERT_TRUE(SignIn());
    sender->GAME_DICE_ROLL(1);
    sender->GAME_DICE_ROLL(1);
    auto a = server.ReadPacket(), b = server.ReadPacket();
    ASSERT_TRUE(a && b);
    // The same request sent twice gives equal bodies once unscrambled, so the differing header
    // keys come from the sending and not from the content.
    EXPECT_EQ(a->body, b->body);
    EXPECT_NE(a->header.key, b->header.key);
}

TEST_F(NetworkHandlerTest, RequestWithoutAConnectionObjectIsDroppedAndStillCounted) {
    handler->Close_Socket();
    ASSERT_EQ(Channel(), nullptr);
    sender->LOBBY_ENTER_REQ();  // only a warning
    EXPECT_FALSE(BoxShown());
    // Nothing was sent before in this test, so the dropped request itself has used up number 1.
    EXPECT_EQ(handler->PacketNumbering(), 1);
}

TEST_F(NetworkHandlerTest, ClosingTheSocketSendsTheEndOfStream) {
    ASSERT_TRUE(SignIn());
    handler->Close_Socket();
    EXPECT_EQ(Channel(), nullptr);
    EXPECT_TRUE(server.Peer().ReadSome(2000).empty());
}

TEST_F(NetworkHandlerTest, DestroyingTheOwnerClosesTheConnection) {
    ASSERT_TRUE(SignIn());
    // Close_Socket is not called here; destroying the owning object has to close the connection,
    // and one frame is stepped before the server looks.
    runtime.Destroy(net);
    Step();
    EXPECT_TRUE(server.Peer().ReadSome(2000).empty());
}

TEST_F(NetworkHandlerTest, AnswerWithoutItsComponentHidesTheOverlayOfItsRequest) {
    ASSERT_TRUE(SignIn());
    sender->LOBBY_ENTER_REQ();
    EXPECT_TRUE(SmallLoadingShown());
    // Takes the request off the stream before answering, so the answer follows a request that
    // really travelled.
    ASSERT_TRUE(server.ReadPacket());
    server.Send(SC_LOBBY_ENTER_RES{});
    ASSERT_TRUE(StepUntil([&] { return !SmallLoadingShown(); }));
}

TEST_F(NetworkHandlerTest, AnswerGoesToEveryRegisteredComponentOfItsGroup) {
    struct Rewards : IChannelRewardHandler {
        int days = -1;
        void HandlePacket(const SC_LOBBY_ENTER_RES& pkt) override { days = pkt.byDayCount; }
    } first, second;
    receiver->AddHandler(&first);
    receiver->AddHandler(&second);
    receiver->AddHandler(&second);  // once only
    ASSERT_TRUE(SignIn());
    SC_LOBBY_ENTER_RES answer;
    answer.byDayCount = 3;
    server.Send(answer);
    ASSERT_TRUE(StepUntil([&] { return first.days == 3; }));
    // Checked without stepping further: both components must get the packet in the same dispatch.
    EXPECT_EQ(second.days, 3);
    // The handlers are locals of this test while the receiver was given their addresses, so they
    // are taken out before they go out of scope.
    receiver->RemoveHandler(&first);
    receiver->RemoveHandler(&second);
}

TEST_F(NetworkHandlerTest, MoneyReachesTheUserModelTheRoomAndTheSeatPanel) {
    struct User : IChannelUserHandler {
        std::vector<std::string>* log;
        void HandlePacket(const SC_USER_MONEY_INFO&) override { log->push_back("user"); }
    };
    struct Room : IChannelRoomHandler {
        std::vector<std::string>* log;
        void HandlePacket(const SC_USER_MONEY_INFO&) override { log->push_back("room"); }
    };
    struct Match : IChannelMatchHandler {
        std::vector<std::string>* log;
        void HandlePacket(const SC_USER_MONEY_INFO&) override { log->push_back("match"); }
    };
    std::vector<std::string> log;
    Match match;
    // The pointer has no initial value, so each handler needs its log before a packet can reach
    // it.
    match.log = &log;
    Room room;
    room.log = &log;
    User user;
    user.log = &log;
    // Registered in the reverse of the expected order, so "user", "room", "match" must come from
    // the receiver's own order of groups and not from the order of these calls.
    receiver->AddHandler(&match);
    receiver->AddHandler(&room);
    receiver->AddHandler(&user);
    ASSERT_TRUE(SignIn());
    server.Send(SC_USER_MONEY_INFO{});
    ASSERT_TRUE(StepUntil([&] { return log.size() == 3; }));
    EXPECT_EQ(log, (std::vector<std::string>{"user", "room", "match"}));
    receiver->RemoveHandler(&match);
    receiver->RemoveHandler(&room);
    receiver->RemoveHandler(&user);
}

TEST_F(NetworkHandlerTest, HandlerRemovedByAnEarlierOneIsNotCalled) {
    struct Buddies : IChannelBuddyHandler {
        std::function<void()> act;
        int calls = 0;
        void HandlePacket(const SC_BUDDIES_LIST_DONE&) override {
            ++calls;
            if (act) act();
        }
    } first, second;
    // Runs while the packet is being handed out. `first` is registered ahead, so it is called
    // first and unregisters `second`, which must then be skipped for this same packet and not just
    // for later ones.
    first.act = [&] { receiver->RemoveHandler(&second); };
    receiver->AddHandler(&first);
    receiver->AddHandler(&second);
    ASSERT_TRUE(SignIn());
    server.Send(SC_BUDDIES_LIST_DONE{});
    ASSERT_TRUE(StepUntil([&] { return first.calls == 1; }));
    EXPECT_EQ(second.calls, 0);
    receiver->RemoveHandler(&first);
}

// --- the server list -------------------------------------------------------------------------

TEST(ServerInfoTest, SelectedEntryTakesTheConfiguredAddressEveryTime) {
    ServerInfo info;
    info.m_selectServerType = SERVERTYPE::Live;
    // The wanted entry stands second, so taking the first of the list would fail the checks below.
    info.list_channelinfo = {ChannelInfo{"Dev", 1, "dev.local", 7100, true},
                             ChannelInfo{"Live", 2, "live.local", 7200, true}};
    ChannelInfo* entry = info.Get_ChannelInfo(std::string("10.1.2.3"));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->serverName, "Live");
    EXPECT_EQ(entry->port, 7200);
    EXPECT_EQ(entry->ip, "10.1.2.3");
    entry->ip = "looked.up";
    EXPECT_EQ(info.Get_ChannelInfo(std::string("10.1.2.3"))->ip, "10.1.2.3");
    // Without a configured address the entry keeps its own.
    info.list_channelinfo[1].ip = "live.local";
    // With nullopt nothing is written over the entry, so the address just assigned in the list
    // comes back.
    EXPECT_EQ(info.Get_ChannelInfo(std::nullopt)->ip, "live.local");
}

TEST(ServerInfoTest, NoEntryForTheSelectedTypeGivesNone) {
    ServerInfo info;
    info.m_selectServerType = SERVERTYPE::Inter_Dev;
    info.list_channelinfo = {ChannelInfo{"Dev", 1, "dev.local", 7100, true}};
    // Null is expected although the list is not empty and an address is configured, so callers
    // must check the result.
    EXPECT_EQ(info.Get_ChannelInfo(std::string("x")), nullptr);
}

TEST(ServerInfoTest, DefaultListServesEveryType) {
    ServerInfo info = NetworkHandler::DefaultServerInfo();
    for (SERVERTYPE t : {SERVERTYPE::Inter_Dev, SERVERTYPE::Dev, SERVERTYPE::Live}) {
        info.m_selectServerType = t;
        EXPECT_NE(info.Get_ChannelInfo(std::nullopt), nullptr);
    }
}

// --- the main-thread queue -------------------------------------------------------------------

struct Note : Message::IMessage {
    explicit Note(int v) : value(v) {}
    int value;
};
// Has no handler in the fixture, which makes it the unknown kind.
struct Other : Message::IMessage {};

class MainMessageHandlerTest : public testing::Test {
protected:
    MainMessageHandlerTest() {
        rt::GameObject* manager = runtime.CreateObject("Manager");
        manager->SetTag("Manager");
        queue = manager->AddComponent<MainMessageHandler>();
        queue->SetHandler<Note>([this](Note& n) { seen.push_back(n.value); });
    }
    rt::Runtime runtime{rt::MakeTestServices()};
    MainMessageHandler* queue = nullptr;
    // Filled by the handler while Step runs on the main thread, so it needs no lock even when
    // workers post.
    std::vector<int> seen;
};

TEST_F(MainMessageHandlerTest, MessagesOfOneFrameAreHandledInPostingOrderAtItsEnd) {
    struct Poster : rt::Component {
        std::vector<int>* seen = nullptr;
        std::size_t seenDuringUpdate = 99;
        void Update() override {
            MainMessageHandler::Get()->EnqueueMessage(std::make_unique<Note>(1));
            MainMessageHandler::Get()->EnqueueMessage(std::make_unique<Note>(2));
            // Read after both posts: a queue that handled messages at once would give 2 here,
            // while 0 shows that they wait for the end of the frame.
            seenDuringUpdate = seen->size();
        }
    };
    auto* poster = runtime.CreateObject("poster")->AddComponent<Poster>();
    poster->seen = &seen;
    runtime.Step(nettest::FrameTime);
    EXPECT_EQ(poster->seenDuringUpdate, 0u);
    EXPECT_EQ(seen, (std::vector<int>{1, 2}));
    EXPECT_EQ(queue->PendingCount(), 0u);
}

TEST_F(MainMessageHandlerTest, MessagesPostedWhileDrainingAreHandledInTheSamePass) {
    // Replaces the fixture's handler and posts from inside the drain: 1 posts 2, 2 posts 3, and 3
    // posts nothing, so a single Step gives {1, 2, 3}. The limit matters, since a handler that
    // kept posting would keep the pass from ending. EnqueueMessage must therefore be callable
    // while a handler runs.
    queue->SetHandler<Note>([this](Note& n) {
        seen.push_back(n.value);
        if (n.value < 3) queue->EnqueueMessage(std::make_unique<Note>(n.value + 1));
    });
    queue->EnqueueMessage(std::make_unique<Note>(1));
    runtime.Step(nettest::FrameTime);
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
}

TEST_F(MainMessageHandlerTest, MissingMessagesAndUnknownKindsAreIgnored) {
    queue->EnqueueMessage(nullptr);
    queue->EnqueueMessage(std::make_unique<Other>());
    // Posted behind the other two, to show that the drain carries on past them.
    queue->EnqueueMessage(std::make_unique<Note>(5));
    runtime.Step(nettest::FrameTime);
    EXPECT_EQ(seen, std::vector<int>{5});
}

TEST_F(MainMessageHandlerTest, MessagesFromOtherThreadsAreNeverLost) {
    constexpr int PerThread = 500;
    // Holds the workers back until all four exist, so that their posts overlap with each other and
    // with the frames.
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // `t` is captured by value because the loop goes on changing it. The workers use the
        // `queue` pointer, as MainMessageHandler::Get() gives null on a thread without a runtime.
        threads.emplace_back([&, t] {
            while (!go) std::this_thread::yield();
            for (int i = 0; i < PerThread; ++i)
                queue->EnqueueMessage(std::make_unique<Note>(t * PerThread + i));
        });
    }
    go = true;
    // Frames drain while the threads post.
    for (int frame = 0; frame < 50; ++frame) runtime.Step(nettest::FrameTime);
    for (auto& th : threads) th.join();
    // Picks up what was posted after the last of the 50 frames; it has to follow the joins, or
    // late messages would be missed.
    runtime.Step(nettest::FrameTime);
    ASSERT_EQ(seen.size(), 4u * PerThread);
    // Each thread's messages keep their order.
    std::vector<int> last(4, -1);
    // A value names its thread: 1203 / 500 is 2, so it came from thread 2 as its message 203.
    // Values must rise strictly within each thread, which rules out duplicates as well as swaps,
    // and the start of -1 lets thread 0's first value, 0, pass.
    for (int v : seen) {
        EXPECT_GT(v, last[static_cast<std::size_t>(v / PerThread)]);
        last[static_cast<std::size_t>(v / PerThread)] = v;
    }
}

}  // namespace
