#include "network/TCPSocket.h"

#include <gtest/gtest.h>

#include <chrono>
#include <numeric>
#include <thread>

#include "LoopbackPeer.h"

using nettest::LoopbackListener;
using nettest::PumpUntil;

namespace {

// A connection whose read step consumes `chunk` bytes at a time (0: everything held).
class RecordingSocket : public TCPSocket {
public:
    // Codes passed to OnClose, in order; the length shows how often it ran, which the close tests
    // check as strictly as the code.
    std::vector<int> closes;
    std::vector<std::string> errors;
    std::vector<bool> finished;  // connect outcomes, in order
    std::vector<std::uint8_t> received;
    int chunk = 0;
    int forcedResult = 0;  // non-zero: returned by the read step instead
    int readCalls = 0;

protected:
    void OnClose(int errCode) override { closes.push_back(errCode); }
    // The return value tells the socket how many bytes were used up. With chunk 4 and 10 bytes
    // held, successive calls take 4 and 4, then return 0 because the 2 left are less than a chunk;
    // 0 means wait for more.
    int OnRead(std::uint8_t* data, int dataLen) override {
        ++readCalls;
        // Returns before recording, so received stays empty in the forced cases; a forced result
        // of 0 cannot be expressed.
        if (forcedResult != 0) return forcedResult;
        int take = chunk == 0 ? dataLen : (dataLen >= chunk ? chunk : 0);
        received.insert(received.end(), data, data + take);
        return take;
    }
    void OnErrorMessage(const std::string& text) override { errors.push_back(text); }
    void OnConnectFinished(bool connected) override { finished.push_back(connected); }
};

// Test data whose position can be told from its value. The product alone repeats after 256 bytes,
// so 8192-byte packets would all look alike; the i / 251 term shifts it. Byte 0 is 0, while byte
// 8192, the start of the second packet, is 32, so neighbouring packets that swap places are
// noticed.
std::vector<std::uint8_t> Pattern(std::size_t n) {
    std::vector<std::uint8_t> v(n);
    for (std::size_t i = 0; i < n; ++i) v[i] = static_cast<std::uint8_t>((i * 131 + i / 251) & 0xff);
    return v;
}

// A listener and a socket already joined. The constructor cannot report a failure, so tests check
// Ok() first.
struct Connected {
    LoopbackListener peer;
    RecordingSocket sock;
    explicit Connected(int family = AF_INET) : peer(family) {
        if (!peer.Valid()) return;
        // Connect blocks, yet Accept comes after it on the same thread: the kernel completes the
        // handshake for a listening socket by itself, and Accept then picks up the finished
        // connection.
        if (sock.Connect(peer.Host(), peer.Port(), 2)) peer.Accept();
    }
    bool Ok() const { return peer.Connected() && sock.IsConnected(); }
};

// The parameter is the address family the listener is opened with.
class OverLoopback : public testing::TestWithParam<int> {};

TEST_P(OverLoopback, ConnectsSendsAndReceives) {
    Connected c(GetParam());
    // A machine without IPv6 loopback is skipped rather than failed; this has to come before the
    // check of Ok(), which would be false there.
    if (!c.peer.Valid()) GTEST_SKIP() << "loopback of this family is not available";
    ASSERT_TRUE(c.Ok());
    EXPECT_TRUE(c.sock.errors.empty());

    const std::vector<std::uint8_t> hello{1, 2, 3, 4, 5};
    c.sock.Send(hello.data(), static_cast<int>(hello.size()));
    EXPECT_EQ(c.peer.ReadExactly(hello.size()), hello);

    const std::vector<std::uint8_t> answer{9, 8, 7};
    c.peer.Write(answer);
    // One poll may run before the bytes have crossed the loopback, so polling repeats until the
    // whole answer is in.
    ASSERT_TRUE(PumpUntil([&] { c.sock.Poll(); }, [&] { return c.sock.received.size() == answer.size(); }));
    EXPECT_EQ(c.sock.received, answer);
    EXPECT_TRUE(c.sock.closes.empty());
}

INSTANTIATE_TEST_SUITE_P(Families, OverLoopback, testing::Values(AF_INET, AF_INET6),
                         [](const auto& info) { return info.param == AF_INET ? "IPv4" : "IPv6"; });

TEST(TCPSocketResolve, NumericAddressesKeepTheirFamily) {
    auto v4 = TCPSocket::GetIPAddress("127.0.0.1");
    ASSERT_TRUE(v4);
    EXPECT_EQ(v4->family, AF_INET);
    // The family name is the .NET spelling for IPv4, not the AF_INET of the socket headers.
    EXPECT_EQ(v4->FamilyName(), "InterNetwork");
    auto v6 = TCPSocket::GetIPAddress("::1");
    ASSERT_TRUE(v6);
    EXPECT_EQ(v6->family, AF_INET6);
    EXPECT_EQ(v6->ToString(), "::1");
}

TEST(TCPSocketResolve, LocalhostConnects) {
    LoopbackListener peer(AF_INET);
    RecordingSocket sock;
    auto ep = TCPSocket::GetIPAddress("localhost");
    ASSERT_TRUE(ep);
    // The listener is IPv4, so a localhost that resolves to ::1 first would find nobody on that
    // port.
    if (ep->family != AF_INET) GTEST_SKIP() << "localhost resolves to IPv6 first here";
    EXPECT_TRUE(sock.Connect("localhost", peer.Port(), 2));
}

// A failed lookup returns false without going through OnErrorMessage, unlike a refusal or a
// time-out, which each record one text.
TEST(TCPSocketConnect, UnknownAddressFailsWithOnlyAWarning) {
    RecordingSocket sock;
    EXPECT_FALSE(sock.Connect("", 5000, 1));  // resolves nowhere, without asking any server
    EXPECT_TRUE(sock.errors.empty());
    EXPECT_FALSE(sock.IsConnected());
}

TEST(TCPSocketConnect, RefusedConnectionReportsItsErrorNumber) {
    const int port = nettest::UnusedLoopbackPort();
    RecordingSocket sock;
    EXPECT_FALSE(sock.Connect("127.0.0.1", port, 2));
    ASSERT_EQ(sock.errors.size(), 1u);
    // 10061 is the Winsock number for a refused connection. POSIX systems number this error
    // differently, so the socket has to report the Winsock value whatever the platform's errno is.
    EXPECT_EQ(sock.errors[0], ">> connect to 127.0.0.1:" + std::to_string(port) + " failed. ErrorCode:10061");
    EXPECT_FALSE(sock.IsConnected());
    EXPECT_TRUE(sock.closes.empty());
}

// Ports end at 65535. Cut to 16 bits, 70000 would become 4464 and the socket would quietly try
// another port; the single recorded error shows that it is turned down instead.
TEST(TCPSocketConnect, PortOutOfRangeIsAnErrorNotACrash) {
    RecordingSocket sock;
    EXPECT_FALSE(sock.Connect("127.0.0.1", 70000, 1));
    EXPECT_EQ(sock.errors.size(), 1u);
}

using nettest::FillAcceptQueue;

TEST(TCPSocketConnect, TimesOutWhenNothingAnswersAndBlocksNoLonger) {
    LoopbackListener peer(AF_INET, 0);
    ASSERT_TRUE(peer.Valid());
    // With the accept queue full, a further handshake gets no answer, which is how a silent server
    // is imitated on loopback. The result is kept in a variable so that the queue stays full until
    // the test ends.
    auto fillers = FillAcceptQueue(peer);

    RecordingSocket sock;
    const auto timeout = std::chrono::milliseconds(400);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(sock.Connect("127.0.0.1", peer.Port(), timeout));
    const auto took = std::chrono::steady_clock::now() - start;

    ASSERT_EQ(sock.errors.size(), 1u);
    EXPECT_EQ(sock.errors[0], ">> connect to 127.0.0.1:" + std::to_string(peer.Port()) + " time out.");
    // Allows 5 ms of clock rounding below the time-out: with 400 ms, anything from 395 ms up to
    // just under 1900 ms passes.
    EXPECT_GE(took, timeout - std::chrono::milliseconds(5));
    EXPECT_LT(took, timeout + std::chrono::milliseconds(1500));  // bounded, not the kernel's minutes
    EXPECT_FALSE(sock.IsConnected());
}

// Connecting from the frame: BeginConnect returns at once and the polls finish it.
class FrameConnect : public testing::Test {
protected:
    // Polls as the frames would, a millisecond apart, until the connect has an outcome.
    int PollUntilFinished(int maxPolls = 5000) {
        // The count is returned so that tests can tell many short polls from a few blocking ones.
        // The limit turns a connect that never finishes into a failed expectation instead of a
        // hang.
        int polls = 0;
        while (sock.IsConnecting() && polls < maxPolls) {
            sock.Poll();
            ++polls;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return polls;
    }
    RecordingSocket sock;
};

// Loopback handshakes finish almost at once, so the outcome could be known before BeginConnect
// returns; it must still be held back until a poll, so that OnConnectFinished does not run inside
// the caller's own call.
TEST_F(FrameConnect, ToAListenerThatAcceptsCompletesInALaterPollAndCarriesData) {
    LoopbackListener peer(AF_INET);
    sock.BeginConnect(peer.Host(), peer.Port(), std::chrono::seconds(2));
    EXPECT_TRUE(sock.IsConnecting());
    EXPECT_FALSE(sock.IsConnected());
    EXPECT_TRUE(sock.finished.empty()) << "the outcome belongs to a poll, not to the call";
    EXPECT_GE(PollUntilFinished(), 1);
    EXPECT_EQ(sock.finished, std::vector<bool>{true});
    ASSERT_TRUE(sock.IsConnected());
    ASSERT_TRUE(peer.Accept());
    const std::vector<std::uint8_t> hello{1, 2, 3};
    sock.Send(hello.data(), 3);
    EXPECT_EQ(peer.ReadExactly(3), hello);
    EXPECT_TRUE(sock.errors.empty());
}

TEST_F(FrameConnect, ANameIsLookedUpAsideAndStillConnects) {
    LoopbackListener peer(AF_INET);
    // A separate lookup just to learn which family localhost gives here; the connect below does
    // its own.
    auto ep = TCPSocket::GetIPAddress("localhost");
    ASSERT_TRUE(ep);
    if (ep->family != AF_INET) GTEST_SKIP() << "localhost resolves to IPv6 first here";
    sock.BeginConnect("localhost", peer.Port(), std::chrono::seconds(2));
    EXPECT_TRUE(sock.finished.empty());
    PollUntilFinished();
    EXPECT_EQ(sock.finished, std::vector<bool>{true});
}

// The same text and number as the blocking Connect gives, but nothing may be recorded until a poll
// runs.
TEST_F(FrameConnect, ARefusedConnectReportsItsErrorNumberFromAPoll) {
    const int port = nettest::UnusedLoopbackPort();
    sock.BeginConnect("127.0.0.1", port, std::chrono::seconds(2));
    EXPECT_TRUE(sock.errors.empty());
    PollUntilFinished();
    EXPECT_EQ(sock.finished, std::vector<bool>{false});
    ASSERT_EQ(sock.errors.size(), 1u);
    EXPECT_EQ(sock.errors[0], ">> connect to 127.0.0.1:" + std::to_string(port) + " failed. ErrorCode:10061");
    EXPECT_FALSE(sock.IsConnected());
    EXPECT_TRUE(sock.closes.empty());
}

// The failed lookup is still an outcome: OnConnectFinished gets false, so a caller waiting for it
// is released, while no error text is raised.
TEST_F(FrameConnect, AnUnknownAddressFailsWithOnlyAWarning) {
    sock.BeginConnect("", 5000, std::chrono::seconds(1));
    PollUntilFinished();
    EXPECT_EQ(sock.finished, std::vector<bool>{false});
    EXPECT_TRUE(sock.errors.empty());
}

TEST_F(FrameConnect, TimeOutIsReportedAfterManyPollsNoneOfWhichWaited) {
    LoopbackListener peer(AF_INET, 0);
    ASSERT_TRUE(peer.Valid());
    auto fillers = FillAcceptQueue(peer);
    sock.BeginConnect("127.0.0.1", peer.Port(), std::chrono::milliseconds(300));
    const int polls = PollUntilFinished();
    EXPECT_EQ(sock.finished, std::vector<bool>{false});
    ASSERT_EQ(sock.errors.size(), 1u);
    EXPECT_EQ(sock.errors[0], ">> connect to 127.0.0.1:" + std::to_string(peer.Port()) + " time out.");
    // About one poll per millisecond of the time-out; a poll that waited for the handshake
    // would leave only a few.
    EXPECT_GT(polls, 30);
    EXPECT_FALSE(sock.IsConnected());
}

// Close during a connect calls OnClose with its code but not OnConnectFinished. The poll after it
// shows that the abandoned attempt does not come back with a late outcome.
TEST_F(FrameConnect, CloseGivesUpAConnectUnderWayWithoutAReport) {
    LoopbackListener peer(AF_INET, 0);
    auto fillers = FillAcceptQueue(peer);
    sock.BeginConnect("127.0.0.1", peer.Port(), std::chrono::seconds(5));
    sock.Poll();
    sock.Close(0);
    EXPECT_FALSE(sock.IsConnecting());
    sock.Poll();
    EXPECT_TRUE(sock.finished.empty());
    EXPECT_TRUE(sock.errors.empty());
    EXPECT_EQ(sock.closes, std::vector<int>{0});
}

TEST(TCPSocketSend, SendWithoutConnectionIsReported) {
    RecordingSocket sock;
    const std::uint8_t b = 1;
    sock.Send(&b, 1);
    ASSERT_EQ(sock.errors.size(), 1u);
    EXPECT_EQ(sock.errors[0], ">> TCPSocket::Send() : socket is not connected.");
}

TEST(TCPSocketSend, PacketsTheKernelTakesInPartArriveWholeAndInOrder) {
    // A small receive window on the peer and a peer that does not read yet: the sends fill the
    // kernel's buffers and the rest waits in the socket's own queue.
    LoopbackListener peer(AF_INET, 8, 4096);
    RecordingSocket sock;
    ASSERT_TRUE(sock.Connect(peer.Host(), peer.Port(), 2));
    ASSERT_TRUE(peer.Accept());

    // Keep sending packets until one is taken only in part (the kernel's buffers grow first).
    const std::size_t packet = 8192, maxCount = 4096;
    // 8192 * 4096 is 32 MiB, prepared up front so that the bytes sent can be compared with one
    // continuous stream.
    const auto all = Pattern(packet * maxCount);
    std::size_t count = 0;
    // Pending bytes turn non-zero at the first packet the kernel does not take whole. The peer has
    // accepted but reads nothing yet, so the buffers can only fill.
    while (count < maxCount && sock.PendingSendBytes() == 0) {
        sock.Send(all.data() + count * packet, static_cast<int>(packet));
        ++count;
    }
    ASSERT_GT(sock.PendingSendBytes(), 0u)
        << "the kernel took everything; the partial path was not exercised";
    // A few more behind the partial one must queue up behind it, not overtake it.
    for (int i = 0; i < 8 && count < maxCount; ++i, ++count) {
        sock.Send(all.data() + count * packet, static_cast<int>(packet));
    }
    EXPECT_TRUE(sock.errors.empty());
    // Only the first count packets were sent, so the expected stream is cut there.
    const std::vector<std::uint8_t> want(all.begin(),
                                         all.begin() + static_cast<std::ptrdiff_t>(count * packet));

    std::vector<std::uint8_t> got;
    ASSERT_TRUE(PumpUntil(
        [&] {
            sock.Poll();  // flushes what waits
            // Flushing and reading must alternate, since one thread plays both ends: reading makes
            // room in the peer's window, and the next poll can then send more of the queue.
            auto chunk = peer.ReadSome(1);
            got.insert(got.end(), chunk.begin(), chunk.end());
        },
        [&] { return got.size() >= want.size(); }, 20000));
    EXPECT_EQ(sock.PendingSendBytes(), 0u);
    EXPECT_TRUE(got == want);
}

// An orderly close by the peer counts as an end, not an error: code -1 and no text. The extra Poll
// and Close(0) check that OnClose is not called a second time with another code.
TEST(TCPSocketClose, ServerCloseEndsWithCodeMinusOneOnceAndLaterSendsAreReported) {
    Connected c;
    ASSERT_TRUE(c.Ok());
    c.peer.CloseConnection();
    ASSERT_TRUE(PumpUntil([&] { c.sock.Poll(); }, [&] { return !c.sock.closes.empty(); }));
    c.sock.Poll();
    c.sock.Close(0);
    EXPECT_EQ(c.sock.closes, std::vector<int>{-1});
    EXPECT_TRUE(c.sock.errors.empty());  // nothing shown until the next request
    EXPECT_FALSE(c.sock.IsConnected());

    const std::uint8_t b = 1;
    c.sock.Send(&b, 1);
    ASSERT_EQ(c.sock.errors.size(), 1u);
    EXPECT_EQ(c.sock.errors[0], ">> TCPSocket::Send() : socket is not connected.");
}

TEST(TCPSocketClose, ResetByPeerIsReportedAndClosesWithItsNumber) {
    if (nettest::raw::UnderWine()) GTEST_SKIP() << "Wine reports a peer's reset as an orderly close";
    Connected c;
    ASSERT_TRUE(c.Ok());
    c.peer.CloseConnection(/*reset=*/true);
    ASSERT_TRUE(PumpUntil([&] { c.sock.Poll(); }, [&] { return !c.sock.closes.empty(); }));
    EXPECT_EQ(c.sock.closes, std::vector<int>{10054});
    ASSERT_EQ(c.sock.errors.size(), 1u);
    EXPECT_EQ(c.sock.errors[0], ">> TCPSocket.Poll() : ErrorCode : 10054");
}

// The first close decides the code; the later 7 is dropped.
TEST(TCPSocketClose, CloseTwiceCallsOnCloseOnce) {
    Connected c;
    ASSERT_TRUE(c.Ok());
    c.sock.Close(0);
    c.sock.Close(7);
    EXPECT_EQ(c.sock.closes, std::vector<int>{0});
    EXPECT_TRUE(c.sock.IsClosed());
    // The peer sees the end of the stream.
    EXPECT_TRUE(c.peer.ReadSome(2000).empty());
}

// Disconnect drops the connection but leaves the socket not closed and OnClose uncalled, so
// IsConnected and IsClosed are both false here. Code that needs the callback has to use Close.
TEST(TCPSocketClose, DisconnectDoesNotCallOnClose) {
    Connected c;
    ASSERT_TRUE(c.Ok());
    c.sock.Disconnect(false);
    EXPECT_FALSE(c.sock.IsConnected());
    EXPECT_FALSE(c.sock.IsClosed());
    EXPECT_TRUE(c.sock.closes.empty());
    c.sock.Poll();  // nothing to poll any more
    EXPECT_TRUE(c.sock.closes.empty());
}

// Of 10 bytes, two reads of 4 use up 0 to 7. The remaining 8 and 9 must move to index 0 and 1,
// because the next bytes received are appended behind them.
TEST(TCPSocketRead, ConsumedBytesMoveTheRestToTheFront) {
    Connected c;
    ASSERT_TRUE(c.Ok());
    c.sock.chunk = 4;
    c.peer.Write({0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    ASSERT_TRUE(PumpUntil([&] { c.sock.Poll(); }, [&] { return c.sock.received.size() == 8; }));
    EXPECT_EQ(c.sock.GetReceiveBuffer().size, 2);
    EXPECT_EQ(c.sock.GetReceiveBuffer().stream[0], 8);
    EXPECT_EQ(c.sock.GetReceiveBuffer().stream[1], 9);
}

// Results a read step must not give: a negative count, and counts above the 3 bytes held, where 4
// is the nearest. Emptying the buffer keeps the socket from moving data by an impossible length.
class CorruptReadStep : public testing::TestWithParam<int> {};

TEST_P(CorruptReadStep, EmptiesTheBuffer) {
    Connected c;
    ASSERT_TRUE(c.Ok());
    c.sock.forcedResult = GetParam();
    c.peer.Write({1, 2, 3});
    ASSERT_TRUE(PumpUntil([&] { c.sock.Poll(); }, [&] { return c.sock.readCalls > 0; }));
    EXPECT_EQ(c.sock.GetReceiveBuffer().size, 0);
    // The emptied buffer is not offered again, so a broken read step cannot loop on the same
    // bytes.
    EXPECT_EQ(c.sock.readCalls, 1);
}

INSTANTIATE_TEST_SUITE_P(Results, CorruptReadStep, testing::Values(-1, 4, 100000));

}  // namespace
