// Hostile clients against a real server: every attack gets a closed connection or an error code,
// and another user keeps its coins, crystals, profile and room, and keeps being answered. Then the
// faults of the transport that hostile peers found: a trickle before the key exchange, a reader
// that never reads, a crowd of half-open connections, a server at its descriptors, and an old
// turn's check code replayed in a running match.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/socket.h>

#include <functional>
#include <thread>

#include "ServerFixture.h"
#include "server/ChannelListener.h"

namespace servertest {
namespace {

constexpr int Closed = -1000;  // the outcome of an attack the server answers by closing

// A raw connection from a loopback address of its own, so the per-address cap counts it apart;
// -1 when it cannot be made.
int ConnectFrom(int port, const std::string& source, int receiveBuffer = 0) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return -1;
    if (receiveBuffer > 0) ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
    sockaddr_in from{};
    from.sin_family = AF_INET;
    ::inet_pton(AF_INET, source.c_str(), &from.sin_addr);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<std::uint16_t>(port));
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0 ||
        ::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Whether the server has closed the connection (EOF or reset, after any bytes it still sent).
bool PeerClosed(int fd, int waitMs) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    std::uint8_t buf[4096];
    while (std::chrono::steady_clock::now() < end) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 50) <= 0) continue;
        if (::recv(fd, buf, sizeof buf, MSG_DONTWAIT) <= 0) return true;
    }
    return false;
}

// A request as its bytes, unscrambled (the flag clear), with the check byte given.
std::vector<std::uint8_t> Unscrambled(C2S id, const std::vector<std::uint8_t>& body,
                                      std::uint8_t check = SimpleCrypt::CheckByte) {
    const auto len = static_cast<std::uint16_t>(HEADER::SIZE + body.size());
    std::vector<std::uint8_t> p = {static_cast<std::uint8_t>(len & 0xff), static_cast<std::uint8_t>(len >> 8),
                                   static_cast<std::uint8_t>(static_cast<int>(id) & 0xff),
                                   static_cast<std::uint8_t>(static_cast<int>(id) >> 8)};
    p.resize(HEADER::SIZE - 1, 0);
    p.push_back(check);
    p.insert(p.end(), body.begin(), body.end());
    return p;
}

// Reads until a T comes; the code `code` picks from it, or Closed when none comes.
template <class T>
int CodeOf(TestClient& c, const std::function<int(const T&)>& code) {
    for (int i = 0; i < 8; ++i) {
        auto m = c.Receive(2000);
        if (!m) return Closed;
        if (const T* t = std::get_if<T>(&*m)) return code(*t);
    }
    return Closed;
}
template <class T>
int ErrorOf(TestClient& c) {
    return CodeOf<T>(c, [](const T& t) { return t.sErrorCode; });
}

struct Victim {
    std::int32_t uid = 0;
    std::int32_t room = 0;
};

enum class Stage { Connected, Keyed, SignedIn };

struct AttackCase {
    const char* what;
    Stage stage;
    // Sends the attack and reads its outcome: the answer's code, or Closed.
    std::function<int(TestClient&, const Victim&)> attack;
    int want;
};
void PrintTo(const AttackCase& c, std::ostream* os) {
    *os << c.what;
}

class Hostile : public ServerFixture {
protected:
    void BootHostile(std::vector<std::string> extra = {}) {
        std::vector<std::string> s = {"Match.BotFillSec=3600",    "Economy.AdsCoinViews=1",
                                      "Economy.AdsCoinWaitSec=0", "Economy.SpinFree=1",
                                      "Economy.SpinVideos=1",     "Economy.SpinVideoWaitSec=0"};
        s.insert(s.end(), extra.begin(), extra.end());
        Boot(s);
    }

    // The victim signs in and opens a friend room, which it hosts.
    void SeatVictim() {
        victim = NewUser("victim", "Victim", &victimAccount);
        v.uid = victimAccount.user.iUid;
        CS_ROOM_MAKE_REQ make;
        make.iBetMoney = 0;
        make.byMaxPlayer = 2;
        victim->Send(make);
        ASSERT_EQ(ErrorOf<SC_ROOM_MAKE_RES>(*victim), 0);
        v.room = CodeOf<SC_ROOM_INFO_SND>(*victim, [](const SC_ROOM_INFO_SND& r) { return r.iRoomNumber; });
        ASSERT_GT(v.room, 0);
    }

    // Nothing reached the victim, it is still answered and still in its room; signed in afresh,
    // its coins, crystals and profile are what they were.
    void ExpectVictimUntouched(const char* what) {
        EXPECT_TRUE(victim->Quiet(100)) << what;
        victim->Send(CS_CLIENT_ALIVE_SND{});
        EXPECT_TRUE(victim->Expect<SC_CLIENT_ALIVE_RET>()) << what;
        CS_ROOM_MAKE_REQ again;
        again.byMaxPlayer = 2;
        victim->Send(again);
        EXPECT_EQ(ErrorOf<SC_ROOM_MAKE_RES>(*victim), 44) << what;  // still in its room
        victim.reset();
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        TestClient::SignIn now;
        auto c = SignIn("victim", &now);
        EXPECT_EQ(now.money.iGameMoney, victimAccount.money.iGameMoney) << what;
        EXPECT_EQ(now.money.iCash, victimAccount.money.iCash) << what;
        EXPECT_EQ(now.user.szNationCode, victimAccount.user.szNationCode) << what;
        EXPECT_EQ(now.user.bAvatarIcon, victimAccount.user.bAvatarIcon) << what;
    }

    std::unique_ptr<TestClient> victim;
    TestClient::SignIn victimAccount;
    Victim v;
};

class Attacks : public Hostile, public testing::WithParamInterface<AttackCase> {};

TEST_P(Attacks, AreClosedOrRefusedAndChangeNothingOfAnotherUser) {
    const AttackCase& a = GetParam();
    BootHostile();
    SeatVictim();
    auto attacker = Connect();
    if (a.stage != Stage::Connected) {
        ASSERT_TRUE(attacker->KeyExchange());
    }
    if (a.stage == Stage::SignedIn) {
        ASSERT_EQ(attacker->Login(GUEST, "attacker").code, 1);
        ASSERT_EQ(attacker->Register(GUEST, "attacker", "Attacker").code, 0);
    }
    EXPECT_EQ(a.attack(*attacker, v), a.want) << a.what;
    if (a.want == Closed) {
        EXPECT_TRUE(attacker->ClosedByServer()) << a.what;
    } else {
        attacker->Send(CS_CLIENT_ALIVE_SND{});  // a refusal leaves the connection usable
        EXPECT_TRUE(CodeOf<SC_CLIENT_ALIVE_RET>(*attacker, [](const auto&) { return 0; }) == 0) << a.what;
    }
    ExpectVictimUntouched(a.what);
}

template <class Req>
std::function<int(TestClient&, const Victim&)> Refused(std::function<void(Req&, const Victim&)> fill,
                                                       std::function<int(TestClient&)> read) {
    return [fill, read](TestClient& c, const Victim& v) {
        Req req;
        fill(req, v);
        c.Send(req);
        return read(c);
    };
}
int PackError(TestClient& c) {
    return ErrorOf<SC_PACK_ERROR_CODE>(c);
}
// The same reward asked twice: the second answer's code (or what it paid).
template <class Req, class Res>
std::function<int(TestClient&, const Victim&)> Twice(Req req, std::function<int(const Res&)> code) {
    return [req, code](TestClient& c, const Victim&) {
        c.Send(req);
        if (CodeOf<Res>(c, code) == Closed) return Closed;
        c.Send(req);
        return CodeOf<Res>(c, code);
    };
}

CS_SPIN_REQ Spin(std::uint8_t type) {
    CS_SPIN_REQ s;
    s.byIsSpinType = type;
    return s;
}

INSTANTIATE_TEST_SUITE_P(
    Hostile, Attacks,
    testing::Values(
        AttackCase{"a body before the key exchange", Stage::Connected,
                   Refused<CS_LOGIN_REQ>(
                       [](auto& r, const Victim&) {
                           r.bFlatformType = GUEST;
                           r.szFlatformId = "victim";
                       },
                       PackError),
                   19},
        AttackCase{"a spin before the key exchange", Stage::Connected,
                   Refused<CS_SPIN_REQ>([](auto&, const Victim&) {}, PackError), 19},
        AttackCase{"a wrong check byte", Stage::Keyed,
                   [](TestClient& c, const Victim&) {
                       c.WriteRaw(Unscrambled(C2S::CS_CLIENT_ALIVE_SND, {}, 0x00));
                       return c.Receive() ? 0 : Closed;
                   },
                   Closed},
        AttackCase{"a text whose count runs past its body", Stage::Keyed,
                   [](TestClient& c, const Victim&) {
                       c.WriteRaw(Unscrambled(C2S::CS_LOGIN_REQ, {GUEST, 0xff, 0xff, 'v', 0, 0, 0}));
                       return c.Receive() ? 0 : Closed;
                   },
                   Closed},
        AttackCase{"an unknown id after the sign-in", Stage::SignedIn,
                   [](TestClient& c, const Victim&) {
                       c.WriteRaw(Unscrambled(static_cast<C2S>(350), {1, 2, 3}));
                       return PackError(c);
                   },
                   21},
        AttackCase{"a huge seat count for a game against the computer", Stage::SignedIn,
                   Refused<CS_PLAY_COM_END>(
                       [](auto& r, const Victim&) {
                           r.byPlayerCount = 255;
                           r.byRank = 1;
                       },
                       ErrorOf<SC_PLAY_COM_END_RES>),
                   7},
        AttackCase{"a huge stake row", Stage::SignedIn,
                   Refused<CS_ROOM_MAKE_REQ>(
                       [](auto& r, const Victim&) {
                           r.iBetMoney = 0x7fffffff;
                           r.byMaxPlayer = 2;
                       },
                       ErrorOf<SC_ROOM_MAKE_RES>),
                   40},
        AttackCase{"a huge seat count for matching", Stage::SignedIn,
                   Refused<CS_ROOM_MATCH_REQ>([](auto& r, const Victim&) { r.byMaxPlayer = 255; },
                                              ErrorOf<SC_ROOM_MATCH_RES>),
                   41},
        AttackCase{"an edit of the victim's profile", Stage::SignedIn,
                   Refused<CS_MEMBER_EDIT_REQ>(
                       [](auto& r, const Victim& v) {
                           r.iUid = v.uid;
                           r.szNationCode = "US";
                           r.bAvatarIcon = 9;
                       },
                       ErrorOf<SC_MEMBER_EDIT_RES>),
                   7},
        AttackCase{"accepting a buddy request the victim never sent", Stage::SignedIn,
                   Refused<CS_BUDDIES_ACCEPT_REQ>(
                       [](auto& r, const Victim& v) {
                           r.iTargetUid = v.uid;
                           r.byAccept = 1;
                       },
                       ErrorOf<SC_BUDDIES_ACCEPT_RES>),
                   10},
        AttackCase{"deleting a buddy the victim is not", Stage::SignedIn,
                   Refused<CS_BUDDIES_DELETE_REQ>([](auto& r, const Victim& v) { r.iTargetUid = v.uid; },
                                                  ErrorOf<SC_BUDDIES_DELETE_RES>),
                   10},
        AttackCase{
            "starting the victim's room", Stage::SignedIn,
            Refused<CS_ROOM_GAME_START_REQ>([](auto&, const Victim&) {}, ErrorOf<SC_ROOM_GAME_START_ERR>),
            48},
        AttackCase{"leaving the victim's room", Stage::SignedIn,
                   Refused<CS_ROOM_EXIT_REQ>([](auto&, const Victim&) {}, ErrorOf<SC_ROOM_MATCH_EXIT_RES>),
                   48},
        AttackCase{"rolling in a seat it does not have", Stage::SignedIn,
                   Refused<CS_GAME_DICE_ROLL>([](auto& r, const Victim&) { r.byDiceGague = 106; }, PackError),
                   60},
        AttackCase{"choosing a token in a seat it does not have", Stage::SignedIn,
                   Refused<CS_GAME_SELECT_MARKER>([](auto& r, const Victim&) { r.byMarkerIndex = 11; },
                                                  [](TestClient& c) {
                                                      return CodeOf<SC_GAME_SELECT_MARKER_ERR>(
                                                          c, [](const SC_GAME_SELECT_MARKER_ERR& e) {
                                                              return e.eErrorCode;
                                                          });
                                                  }),
                   60},
        AttackCase{"an emoticon at the victim from outside its room", Stage::SignedIn,
                   Refused<CS_ROOM_CHAT>(
                       [](auto& r, const Victim& v) {
                           r.byChatType = 1;
                           r.iTargetUid = v.uid;
                       },
                       PackError),
                   60},
        AttackCase{
            "a free spin past the day's one", Stage::SignedIn,
            Twice<CS_SPIN_REQ, SC_SPIN_RES>(Spin(0), [](const SC_SPIN_RES& r) { return r.sErrorCode; }), 8},
        AttackCase{
            "a video spin past the day's one", Stage::SignedIn,
            Twice<CS_SPIN_REQ, SC_SPIN_RES>(Spin(2), [](const SC_SPIN_RES& r) { return r.sErrorCode; }), 8},
        // The video answer has no code field: past the limit it pays nothing.
        AttackCase{
            "a coin video past the day's one", Stage::SignedIn,
            Twice<CS_ADS_REWARD_REQ, SC_ADS_REWARD_RES>(CS_ADS_REWARD_REQ{},
                                                        [](const SC_ADS_REWARD_RES& r) { return r.iReward; }),
            0}),
    [](const testing::TestParamInfo<AttackCase>& info) {
        std::string name;
        bool up = true;
        for (const char* p = info.param.what; *p; ++p) {
            if (*p == ' ' || *p == '\'' || *p == '-') {
                up = true;
                continue;
            }
            name += up ? static_cast<char>(std::toupper(static_cast<unsigned char>(*p))) : *p;
            up = false;
        }
        return name;
    });

TEST_F(Hostile, AByteNowAndThenDoesNotPutOffTheKeyExchangeDeadline) {
    BootHostile({"Limits.KeyExchangeTimeoutSec=1"});
    auto c = Connect();
    const std::uint8_t packet[] = {14, 0, 74, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, SimpleCrypt::CheckByte};
    bool closed = false;
    for (std::size_t i = 0; i < sizeof packet - 1 && !closed; ++i) {  // never the whole packet
        c->WriteRaw({packet[i]});
        closed = c->ClosedByServer(400);
    }
    EXPECT_TRUE(closed);
}

// Lobby entries in one burst: their answers are larger than they are, and more than the kernel's
// buffers hold.
std::vector<std::uint8_t> LobbyEntries(const TestClient& c, int count) {
    std::vector<std::uint8_t> burst;
    for (int i = 0; i < count; ++i) {
        AssembledBuffer out;
        PacketAssembler::AssemblePacket(out, C2S::CS_LOBBY_ENTER_REQ, i + 10, c.key, CS_LOBBY_ENTER_REQ{});
        burst.insert(burst.end(), out.stream.begin(), out.stream.begin() + out.size);
    }
    return burst;
}

// Answers queued faster than the peer reads them: past the cap the connection is dropped.
TEST_F(Hostile, AReaderThatNeverReadsIsDroppedAtTheSendQueueCap) {
    BootHostile({"Limits.MaxSendQueueBytes=65536", "Limits.RequestsPerSecond=1000000",
                 "Limits.RequestBurst=1000000"});
    SeatVictim();
    auto reader = std::make_unique<TestClient>(server->channelPort, 4096);
    ASSERT_TRUE(reader->KeyExchange());
    ASSERT_EQ(reader->Login(GUEST, "slow").code, 1);
    ASSERT_EQ(reader->Register(GUEST, "slow", "Slow").code, 0);
    reader->WriteRaw(LobbyEntries(*reader, 120000));
    // Nothing is read until the server has had time to answer them all, however busy the machine.
    bool dropped = false;
    for (int i = 0; i < 200 && !dropped; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        dropped = server->Log().find("send queue full") != std::string::npos;
    }
    EXPECT_TRUE(dropped);
    EXPECT_TRUE(PeerClosed(reader->Fd(), 5000));
    ExpectVictimUntouched("beside a reader that never reads");
}

// A close whose answers cannot go out ends after the linger time; till then it holds its place.
TEST_F(Hostile, AClosedConnectionThatNeverReadsGivesUpItsPlace) {
    BootHostile({"Limits.MaxSendQueueBytes=100000000", "Limits.RequestsPerSecond=1000000",
                 "Limits.RequestBurst=1000000", "Limits.CloseLingerSec=1", "Limits.ConnectionsPerAddress=2"});
    auto reader = std::make_unique<TestClient>(server->channelPort, 4096);
    ASSERT_TRUE(reader->KeyExchange());
    ASSERT_EQ(reader->Login(GUEST, "stuck").code, 1);
    ASSERT_EQ(reader->Register(GUEST, "stuck", "Stuck").code, 0);
    reader->WriteRaw(LobbyEntries(*reader, 120000));
    // Once the server has read every request (their answers are queued, far more than the
    // kernel's buffers hold), the same account signing in elsewhere closes the reader; its close
    // waits for answers that never go out until the linger runs out.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    const auto allRead = [&] {
        int unsent = 0;
        const auto socket = ServerSideSocket(server->channelPort, reader->Fd());
        return ::ioctl(reader->Fd(), TIOCOUTQ, &unsent) == 0 && unsent == 0 && socket &&
               socket->unreadBytes == 0;
    };
    while (!allRead() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    auto other = SignIn("stuck");
    bool freed = false;
    while (!freed && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        TestClient probe(server->channelPort);
        freed = probe.Connected() && !probe.ClosedByServer(300);
    }
    EXPECT_TRUE(freed) << server->Log();
}

// Hundreds of connections from many addresses that never send: each closed at its deadline,
// while a signed-in user is answered throughout.
TEST_F(Hostile, HalfOpenConnectionsAreClosedWhileAnotherUserIsAnswered) {
    BootHostile({"Limits.KeyExchangeTimeoutSec=1"});
    SeatVictim();
    std::vector<int> halfOpen;
    for (int i = 0; i < 300; ++i) {
        const int fd = ConnectFrom(server->channelPort, "127.0.1." + std::to_string(10 + i % 10));
        if (fd >= 0) halfOpen.push_back(fd);
    }
    EXPECT_EQ(halfOpen.size(), 300u);
    for (int i = 0; i < 10; ++i) {
        victim->Send(CS_CLIENT_ALIVE_SND{});
        EXPECT_TRUE(victim->Expect<SC_CLIENT_ALIVE_RET>(1000));
    }
    std::size_t closed = 0;
    for (int fd : halfOpen) {
        closed += PeerClosed(fd, 4000) ? 1 : 0;
        ::close(fd);
    }
    EXPECT_EQ(closed, halfOpen.size());
    ExpectVictimUntouched("beside half-open connections");
}

// A server allowed few descriptors takes no more connections than they hold: one past them is
// closed at once instead of waiting unserved in the backlog, and a signed-in user is answered.
TEST_F(Hostile, ConnectionsStopShortOfTheDescriptors) {
    rlimit mine{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &mine), 0);
    rlimit few = mine;
    few.rlim_cur = 160;  // the server inherits it; 64 are kept for the store and the log, a share for HTTP
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &few), 0);
    BootHostile();
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &mine), 0);
    SeatVictim();
    const server::ServerSettings defaults;
    const int places =
        server::ShareDescriptors(160, defaults.MaxConnections, defaults.HttpMaxConnections, true).channel;
    std::vector<int> held;
    for (int i = 0; i < places - 1; ++i) {  // the victim holds the last place
        const int fd = ConnectFrom(server->channelPort, "127.0.2." + std::to_string(10 + i / 8));
        ASSERT_GE(fd, 0);
        held.push_back(fd);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const int past = ConnectFrom(server->channelPort, "127.0.3.1");
    ASSERT_GE(past, 0);
    EXPECT_TRUE(PeerClosed(past, 2000));
    ::close(past);
    EXPECT_FALSE(PeerClosed(held.back(), 100));
    EXPECT_NE(server->Log().find("Limits.MaxConnections (20000) is capped"), std::string::npos);
    for (int fd : held) ::close(fd);
    ExpectVictimUntouched("beside a server at its descriptors");
}

// In a running match the attacker replays its first turn's check code in a later turn and rolls
// in the victim's turn: both refused, and the victim goes on rolling in its own seat.
TEST_F(Hostile, AnOldTurnsCheckCodeAndARollInAnotherSeatAreRefused) {
    BootHostile({"Match.BotThinkMs=0", "Match.ServerPlayMs=0", "Match.Seed=6", "Match.GraceMs=0",
                 "Match.TurnWaitSec=30", "Limits.RequestsPerSecond=5000", "Limits.RequestBurst=10000"});
    TestClient::SignIn accounts[2];
    std::unique_ptr<TestClient> clients[2] = {NewUser("ra", "Attacker", &accounts[0]),
                                              NewUser("rb", "Victim", &accounts[1])};
    for (auto& c : clients) {
        CS_ROOM_MATCH_REQ req;
        req.byMaxPlayer = 2;
        c->Send(req);
        ASSERT_EQ(ErrorOf<SC_ROOM_MATCH_RES>(*c), 0);
    }
    int order[2] = {-1, -1};
    std::vector<std::int32_t> attackerCodes;
    std::vector<int> errors[2];
    bool replayed = false, forged = false;
    int victimRollsAfter = 0;
    auto handle = [&](int k, const S2CMessage& m) {
        TestClient& c = *clients[k];
        if (const auto* info = std::get_if<SC_ROOM_INFO_SND>(&m)) {
            for (const auto& p : info->lstPlayerInfos)
                if (p.iUid == accounts[k].user.iUid) order[k] = p.byPlayerOrder;
        } else if (std::holds_alternative<SC_ROOM_GAME_START>(m)) {
            c.Send(CS_GAME_LOAD_FIN{});
        } else if (const auto* ready = std::get_if<SC_GAME_TURN_DICE_READY>(&m)) {
            if (ready->byPlayerOrder == order[k]) {
                CS_GAME_DICE_ROLL roll;
                roll.byDiceGague = 1;
                c.Send(roll);
            } else if (k == 0 && !forged) {
                CS_GAME_DICE_ROLL roll;  // the victim's turn
                roll.byDiceGague = 1;
                c.Send(roll);
                forged = true;
            }
        } else if (const auto* dice = std::get_if<SC_GAME_DICE_RESULT>(&m)) {
            if (k == 1 && dice->byPlayerOrder == order[1] && !dice->isServerProc && forged && replayed)
                ++victimRollsAfter;
        } else if (const auto* offer = std::get_if<SC_GAME_SELECT_MARKER>(&m)) {
            if (offer->byPlayerOrder != order[k]) return;
            for (const auto& mi : offer->lstMarkers)
                if (mi.enableSelect) {
                    CS_GAME_SELECT_MARKER pick;
                    pick.byMarkerIndex = mi.byMarkerIndex;
                    c.Send(pick);
                    break;
                }
        } else if (const auto* fin = std::get_if<SC_GAME_TURN_FINISH>(&m)) {
            CS_GAME_TURN_NEXT next;
            next.byPlayerOrder = fin->byPlayerOrder;
            if (k == 0) {
                attackerCodes.push_back(fin->iCheckCode);
                if (attackerCodes.size() == 2) {
                    next.iCheckCode = attackerCodes[0];  // the first turn's
                    c.Send(next);
                    replayed = true;
                }
            }
            next.iCheckCode = fin->iCheckCode;
            c.Send(next);
        } else if (const auto* err = std::get_if<SC_PACK_ERROR_CODE>(&m)) {
            errors[k].push_back(err->sErrorCode);
        }
    };
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!(forged && replayed && victimRollsAfter > 0) && std::chrono::steady_clock::now() < end) {
        for (int k = 0; k < 2; ++k)
            while (clients[k]->Readable(10)) {
                auto m = clients[k]->Receive(1000);
                ASSERT_TRUE(m) << "seat " << k << " lost its connection";
                handle(k, *m);
            }
    }
    ASSERT_TRUE(forged && replayed);
    EXPECT_GT(victimRollsAfter, 0);
    // The roll: not its turn (or, once the victim has rolled, not the time to roll); then the
    // wrong check code.
    ASSERT_EQ(errors[0].size(), 2u);
    EXPECT_TRUE(errors[0][0] == 61 || errors[0][0] == 62) << errors[0][0];
    EXPECT_EQ(errors[0][1], 66);
    EXPECT_TRUE(errors[1].empty());
}

}  // namespace
}  // namespace servertest
