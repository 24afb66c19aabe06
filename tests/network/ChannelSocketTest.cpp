#include "network/ChannelSocket.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "ChannelFixture.h"

using nettest::ChannelFixture;
using nettest::ChannelTestServer;
using nettest::TestKey;

namespace {

// Records what reaches the user model's group.
struct UserModelProbe : IChannelUserHandler {
    std::vector<SC_USER_MONEY_INFO> money;
    std::vector<SC_USER_GAME_INFO> games;
    // Runs inside the handler, after the message has been stored, so a message whose hook throws
    // or closes the connection is still counted.
    std::function<void()> onMoney;
    void HandlePacket(const SC_USER_MONEY_INFO& pkt) override {
        money.push_back(pkt);
        if (onMoney) onMoney();
    }
    void HandlePacket(const SC_USER_GAME_INFO& pkt) override { games.push_back(pkt); }
};

SC_USER_MONEY_INFO Money(int coins, int crystals) {
    SC_USER_MONEY_INFO m;
    m.iGameMoney = coins;
    m.iCash = crystals;
    return m;
}

class ChannelSocketTest : public testing::Test, public ChannelFixture {
protected:
    // The probe is a member and the receiver keeps a pointer to it, so it is taken out again in
    // TearDown, before it is destroyed. The parameterised tests below use a local probe and do the
    // same by hand.
    void SetUp() override { receiver->AddHandler(&probe); }
    void TearDown() override { receiver->RemoveHandler(&probe); }
    UserModelProbe probe;
};

// The client has no key yet and uses 0, which leaves the bytes as they are although the header
// says they are scrambled.
TEST_F(ChannelSocketTest, KeyRequestGoesOutFlaggedButReadable) {
    ASSERT_TRUE(Connect());
    auto request = server.ReadPacket();
    ASSERT_TRUE(request);
    EXPECT_EQ(request->header.pktId, static_cast<int>(C2S::CS_ENCRYPT_KEY_REQ));
    EXPECT_TRUE(request->header.IsEncrypted());
    EXPECT_EQ(request->header.crcCheck, SimpleCrypt::CheckByte);
    // The raw body, not unscrambled, already reads as the request.
    CS_ENCRYPT_KEY_REQ body;
    // Succeeds only if the request uses up the whole body, with no bytes missing or left over.
    ASSERT_TRUE(ReadExact(request->RawBody(), body));
    // The 7 is the PacketVersion in the fixture's local data.
    EXPECT_EQ(body.iClientPacketVersion, 7);
}

TEST_F(ChannelSocketTest, KeyAnswerSetsTheKeyAndTheLoginRequestFollowsScrambledWithIt) {
    auto login = SignIn();
    ASSERT_TRUE(login);
    EXPECT_EQ(Channel()->GetPrivateKey(), TestKey);
    EXPECT_EQ(login->header.pktId, static_cast<int>(C2S::CS_LOGIN_REQ));
    EXPECT_TRUE(login->header.IsEncrypted());

    // Rebuilds the login request from the values that the fixture's sources return, to compare it
    // first with the raw bytes and then with the unscrambled message.
    CS_LOGIN_REQ plain;
    plain.bFlatformType = 3;
    plain.szFlatformId = "abc";
    std::vector<std::uint8_t> plainBody;
    XBinaryWriter bw(plainBody);
    plain.Write(bw);
    // Checked first because the comparison below reads as many raw bytes as the plain body has.
    ASSERT_EQ(login->RawBody().size(), 11u);
    EXPECT_FALSE(std::equal(plainBody.begin(), plainBody.end(), login->RawBody().begin()))
        << "the login request travelled readable";
    auto read = login->As<CS_LOGIN_REQ>();
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, plain);
    // The key request took number 1.
    EXPECT_EQ(login->header.packetNumbering, 2);
}

TEST_F(ChannelSocketTest, ScrambledServerMessagesReachTheirComponent) {
    ASSERT_TRUE(SignIn());
    server.Send(Money(1200, 30));
    ASSERT_TRUE(StepUntil([&] { return !probe.money.empty(); }));
    EXPECT_EQ(probe.money[0], Money(1200, 30));
    EXPECT_FALSE(Channel()->IsClosed());
}

// The packet has 22 bytes, 14 of header and 8 of body, and is sent in pieces of 1, 8 and 13. After
// the second piece the buffer holds 9 bytes, which is still less than a header.
TEST_F(ChannelSocketTest, PacketSplitAcrossReadsWaitsUntilWhole) {
    ASSERT_TRUE(SignIn());
    auto bytes = server.Packet(Money(5, 6));
    server.Write({bytes.begin(), bytes.begin() + 1});  // not even the whole length field
    // Waiting for the exact fill makes sure that each piece is read on its own; otherwise the
    // pieces could be joined in one read.
    ASSERT_TRUE(StepUntil([&] { return Channel()->GetReceiveBuffer().size == 1; }));
    server.Write({bytes.begin() + 1, bytes.begin() + 9});
    ASSERT_TRUE(StepUntil([&] { return Channel()->GetReceiveBuffer().size == 9; }));
    // The incomplete packet is looked at again in several frames and must still not be handled.
    Step(3);
    EXPECT_TRUE(probe.money.empty());
    server.Write({bytes.begin() + 9, bytes.end()});
    ASSERT_TRUE(StepUntil([&] { return !probe.money.empty(); }));
    EXPECT_EQ(probe.money[0], Money(5, 6));
    EXPECT_EQ(Channel()->GetReceiveBuffer().size, 0);
}

TEST_F(ChannelSocketTest, SeveralPacketsInOneReadAreHandledInOrderInOneFrame) {
    ASSERT_TRUE(SignIn());
    std::vector<std::uint8_t> burst;
    for (int i = 1; i <= 3; ++i) {
        auto p = server.Packet(Money(i, i * 10));
        burst.insert(burst.end(), p.begin(), p.end());
    }
    auto fourth = server.Packet(Money(4, 40));
    burst.insert(burst.end(), fourth.begin(), fourth.begin() + 5);  // and the start of a fourth
    server.Write(burst);
    // The wait ends after the first frame that delivers something, so finding three messages right
    // after it proves that one frame handled them all.
    ASSERT_TRUE(StepUntil([&] { return !probe.money.empty(); }));
    ASSERT_EQ(probe.money.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(probe.money[static_cast<std::size_t>(i)].iGameMoney, i + 1);
    // The start of the fourth packet stays in the buffer for the next read.
    EXPECT_EQ(Channel()->GetReceiveBuffer().size, 5);
}

// Bad input closes the connection with the code of its kind, once.
struct BadPacketCase {
    const char* name;
    // The packet as it goes on the wire. A valid money message is put behind it in the test.
    std::vector<std::uint8_t> bytes;
    int closeCode;
};

std::vector<std::uint8_t> MoneyWithBody(std::size_t bodyBytes) {
    // A money message is 8 bytes; other lengths do not parse to exactly the packet.
    return ChannelTestServer::RawPacket(static_cast<int>(HEADER::SIZE + bodyBytes),
                                        static_cast<int>(S2C::SC_USER_MONEY_INFO), bodyBytes);
}

class BadPacket : public testing::TestWithParam<BadPacketCase>, public ChannelFixture {};

TEST_P(BadPacket, ClosesWithItsCodeAndDropsTheRest) {
    UserModelProbe probe;
    receiver->AddHandler(&probe);
    ASSERT_TRUE(SignIn());
    server.privateKey = 0;  // raw packets travel with the flag clear
    auto bytes = GetParam().bytes;
    auto good = server.Packet(Money(1, 1));
    bytes.insert(bytes.end(), good.begin(), good.end());  // must not be handled after the close
    server.Write(bytes);
    // By then the valid message behind the bad packet has been written too, so an empty probe
    // means it was dropped and not merely late.
    ASSERT_TRUE(StepUntil([&] { return Channel()->IsClosed(); }));
    EXPECT_EQ(Channel()->CloseCode(), GetParam().closeCode);
    EXPECT_FALSE(Channel()->IsConnected());
    EXPECT_TRUE(probe.money.empty());
    EXPECT_EQ(Channel()->GetReceiveBuffer().size, 0);
    EXPECT_FALSE(BoxShown());  // nothing is shown until the next request
    receiver->RemoveHandler(&probe);
}

// A length must lie between the 14 byte header and 8192, which is why 13, 8193 and 0 give -3. An
// id past the end of the table gives -4; 692 is the first one, as 691 is still in range in the
// next suite. A body that does not parse to exactly its length gives -5: the money message needs 8
// bytes, so 9, 7 and 0 fail.
INSTANTIATE_TEST_SUITE_P(
    Framing, BadPacket,
    testing::Values(BadPacketCase{"LengthBelowTheHeader", ChannelTestServer::RawPacket(13, 109, 0), -3},
                    BadPacketCase{"LengthAboveTheLargestPacket", ChannelTestServer::RawPacket(8193, 109, 0),
                                  -3},
                    BadPacketCase{"LengthZero", ChannelTestServer::RawPacket(0, 109, 0), -3},
                    BadPacketCase{"IdBeyondTheTable", ChannelTestServer::RawPacket(14, 692, 0), -4},
                    BadPacketCase{"IdFarBeyondTheTable", ChannelTestServer::RawPacket(14, 0xffff, 0), -4},
                    BadPacketCase{"BodyTooLong", MoneyWithBody(9), -5},
                    BadPacketCase{"BodyTooShort", MoneyWithBody(7), -5},
                    BadPacketCase{"BodyEmpty", MoneyWithBody(0), -5}),
    [](const auto& info) { return std::string(info.param.name); });

class UnknownId : public testing::TestWithParam<int>, public ChannelFixture {};

// An id inside the table without a handler is not an error. The length in the header, 18 for 14
// bytes of header and 4 of body, tells where the next packet starts, and the money message behind
// it must be found there.
TEST_P(UnknownId, IsSkippedAndTheConnectionStaysOpen) {
    UserModelProbe probe;
    receiver->AddHandler(&probe);
    ASSERT_TRUE(SignIn());
    auto bytes = ChannelTestServer::RawPacket(18, GetParam(), 4);
    auto good = server.Packet(Money(9, 9));
    bytes.insert(bytes.end(), good.begin(), good.end());
    server.Write(bytes);
    ASSERT_TRUE(StepUntil([&] { return !probe.money.empty(); }));
    EXPECT_FALSE(Channel()->IsClosed());
    EXPECT_EQ(probe.money[0], Money(9, 9));
    receiver->RemoveHandler(&probe);
}

// Both ends of the table and three gaps between registered ids.
INSTANTIATE_TEST_SUITE_P(InRange, UnknownId, testing::Values(0, 1, 150, 299, 691));

TEST_F(ChannelSocketTest, LargestPacketIsAccepted) {
    ASSERT_TRUE(SignIn());
    // A buddy page filled close to the limit: accepted, parsed and handled.
    struct BuddyProbe : IChannelBuddyHandler {
        // One more than the number of entries, so that 0 can only mean that nothing has arrived
        // yet.
        std::size_t count = 0;
        void HandlePacket(const SC_BUDDIES_LIST_INFO& pkt) override { count = pkt.buddyInfoList.size() + 1; }
    } buddies;
    receiver->AddHandler(&buddies);
    SC_BUDDIES_LIST_INFO page;
    page.isPagingStart = 1;
    BUDDY_INFO b;
    b.szNickname = std::string(100, 'n');
    // Adds entries until the page no longer assembles and takes the last one off again, which
    // leaves the fullest page that fits. The assembled bytes are only a test of size and are
    // thrown away.
    while (true) {
        page.buddyInfoList.push_back(b);
        AssembledBuffer probeOut;
        if (!PacketAssembler::AssemblePacket(probeOut, S2C::SC_BUDDIES_LIST_INFO, 1, 0, page)) {
            page.buddyInfoList.pop_back();
            break;
        }
    }
    auto bytes = server.Packet(page);
    // Makes sure the page really comes near the limit of 8192 and the test does not pass with a
    // small packet.
    EXPECT_GT(bytes.size(), 8000u);
    server.Write(bytes);
    ASSERT_TRUE(StepUntil([&] { return buddies.count != 0; }));
    EXPECT_EQ(buddies.count, page.buddyInfoList.size() + 1);
    EXPECT_FALSE(Channel()->IsClosed());
    receiver->RemoveHandler(&buddies);
}

TEST_F(ChannelSocketTest, PeerClosingMidPacketClosesWithMinusOneAndTheNextRequestShowsNoSocketText) {
    ASSERT_TRUE(SignIn());
    auto bytes = server.Packet(Money(1, 2));
    server.Write({bytes.begin(), bytes.begin() + 7});
    server.Peer().CloseConnection();
    ASSERT_TRUE(StepUntil([&] { return Channel()->IsClosed(); }));
    EXPECT_EQ(Channel()->CloseCode(), -1);
    EXPECT_TRUE(probe.money.empty());
    EXPECT_FALSE(BoxShown());

    // The loss was reported once, by the close; the socket's own words go to the log only.
    sender->GAME_LOAD_FIN();
    EXPECT_FALSE(BoxShown()) << BoxMessage();
}

TEST_F(ChannelSocketTest, OnCloseRunsOnceWhateverClosesFirst) {
    ASSERT_TRUE(SignIn());
    server.privateKey = 0;
    // A length of 13 is below the header, which closes the connection with -3.
    server.Write(ChannelTestServer::RawPacket(13, 109, 0));
    ASSERT_TRUE(StepUntil([&] { return Channel()->IsClosed(); }));
    // A later close must not replace the first code, so -3 remains and not 0.
    Channel()->Close(0);
    EXPECT_EQ(Channel()->CloseCode(), -3);
    handler->Close_Socket();  // the owner's close reaches an object already closed
    Step();
    EXPECT_EQ(handler->Get_ChannelSocket(), nullptr);
}

TEST_F(ChannelSocketTest, SigningInAgainAfterTheServerClosedUsesANewConnectionObject) {
    ASSERT_TRUE(SignIn());
    server.Peer().CloseConnection();
    ASSERT_TRUE(StepUntil([&] { return Channel()->IsClosed(); }));
    // Used only to compare addresses.
    ChannelSocket* closed = Channel();
    // A new connection starts without a key, so the server goes back to 0 as well.
    server.privateKey = 0;
    ASSERT_TRUE(Connect());
    EXPECT_NE(Channel(), closed);
    auto key = server.ReadPacket();
    ASSERT_TRUE(key);
    EXPECT_EQ(key->header.pktId, static_cast<int>(C2S::CS_ENCRYPT_KEY_REQ));
    // The count goes on across connections: the first one used 1 for its key request and 2 for its
    // login request.
    EXPECT_EQ(key->header.packetNumbering, 3);
}

TEST_F(ChannelSocketTest, HandlerThatClosesTheConnectionMidBurstIsSafe) {
    ASSERT_TRUE(SignIn());
    // The connection closes while it is still going through a burst of three packets, so it has to
    // notice this before it takes the next one.
    probe.onMoney = [&] { handler->Close_Socket(); };
    std::vector<std::uint8_t> burst;
    for (int i = 0; i < 3; ++i) {
        auto p = server.Packet(Money(i, i));
        burst.insert(burst.end(), p.begin(), p.end());
    }
    server.Write(burst);
    ASSERT_TRUE(StepUntil([&] { return !probe.money.empty(); }));
    // Gives the two remaining messages time to turn up if they were handled by mistake.
    Step(3);
    EXPECT_EQ(probe.money.size(), 1u);  // the rest belonged to the closed connection
    EXPECT_EQ(handler->Get_ChannelSocket(), nullptr);
}

TEST_F(ChannelSocketTest, HandlerThatStartsANewConnectionObjectMidPollIsSafe) {
    ASSERT_TRUE(SignIn());
    ChannelSocket* first = Channel();
    // Replaces the connection object while the old one's poll is still on the call stack, so the
    // old one must last until that poll has returned.
    probe.onMoney = [&] { handler->Initialize(); };
    server.Send(Money(1, 1));
    ASSERT_TRUE(StepUntil([&] { return !probe.money.empty(); }));
    Step();
    EXPECT_NE(Channel(), nullptr);
    EXPECT_NE(Channel(), first);
    // The new object must not take over the key of the one it replaces.
    EXPECT_EQ(Channel()->GetPrivateKey(), 0u);
}

TEST_F(ChannelSocketTest, ErrorInsideAHandlerDropsOnlyThatMessage) {
    ASSERT_TRUE(SignIn());
    int calls = 0;
    probe.onMoney = [&] {
        // Only the first message throws. The probe has stored it by then, so the test waits for
        // two entries.
        if (++calls == 1) throw std::runtime_error("handler failed");
    };
    auto first = server.Packet(Money(1, 1));
    auto second = server.Packet(Money(2, 2));
    // Both packets go out in one write, so the second is already waiting behind the one whose
    // handler fails.
    first.insert(first.end(), second.begin(), second.end());
    server.Write(first);
    ASSERT_TRUE(StepUntil([&] { return probe.money.size() == 2; }));
    EXPECT_EQ(probe.money[1], Money(2, 2));
    EXPECT_FALSE(Channel()->IsClosed());
    EXPECT_FALSE(BoxShown());
}

TEST_F(ChannelSocketTest, ReceiverAddedAfterTheConnectionObjectIsStillFound) {
    // Rebuild the network object with the receiver last, after the connection object exists.
    runtime.Destroy(receiver);
    Step();
    // The connection object is created while the network object has no receiver, so it cannot rely
    // on one found at that moment.
    handler->Initialize();
    receiver = net->AddComponent<Channel_Receiver>();
    // SetUp registered the probe with the old receiver, so the new one needs it again. TearDown
    // goes through the same pointer and removes it from the new one.
    receiver->AddHandler(&probe);
    ASSERT_TRUE(SignIn());
    server.Send(Money(3, 4));
    ASSERT_TRUE(StepUntil([&] { return !probe.money.empty(); }));
}

TEST_F(ChannelSocketTest, ResetByPeerClosesWithoutShowingTheSocketsText) {
    if (nettest::raw::UnderWine()) GTEST_SKIP() << "Wine reports a peer's reset as an orderly close";
    ASSERT_TRUE(SignIn());
    server.Peer().CloseConnection(/*reset=*/true);
    ASSERT_TRUE(StepUntil([&] { return Channel()->IsClosed(); }));
    EXPECT_EQ(Channel()->CloseCode(), 10054);
    EXPECT_FALSE(BoxShown()) << BoxMessage();
}

TEST(ChannelSocketTable, RegistersEveryServerMessageAndNothingElse) {
    ChannelSocket socket;
    // The same 43 ids as the rows of Routes in the receiver test; a new server message has to be
    // added to both.
    const std::vector<int> ids{24,  77,  101, 104, 105, 106, 108, 109, 110, 111, 112, 113, 115, 120, 121,
                               200, 201, 202, 203, 204, 205, 206, 210, 220, 221, 222, 230, 231, 240, 300,
                               301, 400, 401, 402, 403, 404, 410, 411, 500, 501, 502, 510, 690};
    socket.Initialize();  // a second fill reports the doubles and changes nothing
    for (int id : ids) EXPECT_TRUE(socket.HasHandler(id)) << id;
    int registered = 0;
    // Goes on past the last id of the table, 691, so ids out of range must answer false too. With
    // every listed id present, an equal count proves that there are no others.
    for (int id = 0; id <= 700; ++id) registered += socket.HasHandler(id) ? 1 : 0;
    EXPECT_EQ(registered, static_cast<int>(ids.size()));
    EXPECT_EQ(socket.GetPrivateKey(), 0u);
}

// Key answers with an error: the matching text, confirming quits, nothing is sent.
struct KeyErrorCase {
    std::int16_t code;
    const char* message;
};

class KeyAnswerError : public testing::TestWithParam<KeyErrorCase>, public ChannelFixture {};

TEST_P(KeyAnswerError, ShowsItsTextAndConfirmingQuits) {
    // Stops after the connect, so the test can answer the key request with an error where SignIn
    // would send a key.
    ASSERT_TRUE(Connect());
    ASSERT_TRUE(server.ReadPacket());
    handler->UI().ShowLoadingSmall();  // the sign-in routine's overlay
    SC_ENCRYPT_KEY_RES answer;
    answer.sErrorCode = GetParam().code;
    // Goes out readable, since no key has been agreed and the server's is still 0.
    server.Send(answer);
    ASSERT_TRUE(StepUntil([&] { return BoxShown(); }));
    EXPECT_EQ(BoxTitle(), "Error");
    EXPECT_EQ(BoxMessage(), GetParam().message);
    EXPECT_FALSE(SmallLoadingShown());
    EXPECT_EQ(Channel()->GetPrivateKey(), 0u);
    // After a failed key answer the login request must not follow.
    EXPECT_TRUE(server.NothingArrives());

    // Checked before and after the button, so the quit is known to come from the confirmation and
    // not from the error itself.
    EXPECT_FALSE(doubles.device->QuitRequested());
    ConfirmBox();
    EXPECT_TRUE(doubles.device->QuitRequested());
}

// Only 1103 has a text of its own; other codes, negative ones included, share the general one.
INSTANTIATE_TEST_SUITE_P(Codes, KeyAnswerError,
                         testing::Values(KeyErrorCase{1103, "NotMatch_PacketVersion"},
                                         KeyErrorCase{1, "NotMatch_Encrypt"},
                                         KeyErrorCase{-7, "NotMatch_Encrypt"}));

class OverIPv6 : public testing::Test, public ChannelFixture {
protected:
    // The server listens on the given family, and its address goes into the client's
    // configuration, so the rest of the sign-in needs no change.
    OverIPv6() : ChannelFixture(AF_INET6) {}
};

TEST_F(OverIPv6, SignsInOverIPv6Loopback) {
    // Has to come before the sign-in, which needs a listening server.
    if (!server.Valid()) GTEST_SKIP() << "no IPv6 loopback here";
    auto login = SignIn();
    ASSERT_TRUE(login);
    EXPECT_EQ(login->As<CS_LOGIN_REQ>()->szFlatformId, "abc");
}

}  // namespace
