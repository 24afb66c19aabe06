// The server's limits and its handling of bad bytes: each closes or refuses one connection and
// leaves the server and every other connection as they were.
#include <thread>

#include "ServerFixture.h"

namespace servertest {
namespace {

// Each test boots a server with a limit low enough to break in a few messages, breaks it from one
// client and waits in ClosedByServer or reads the refusal code. Several then use another client to
// show that the server still answers. BadPackets follows the same path with frames built by Raw
// and written unencoded with WriteRaw.
class Limits : public ServerFixture {};

TEST_F(Limits, ConnectionsPerAddressAreCapped) {
    Boot({"Limits.ConnectionsPerAddress=2"});
    auto a = Keyed();
    auto b = Keyed();
    // Built directly and not through Keyed, because this third connection should be closed and
    // could not be relied on to finish a key exchange.
    TestClient c(server->channelPort);
    EXPECT_TRUE(c.ClosedByServer());
    a.reset();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    auto d = Keyed();  // a freed place can be taken again
}

TEST_F(Limits, ARequestFloodClosesTheConnection) {
    Boot({"Limits.RequestsPerSecond=5", "Limits.RequestBurst=5"});
    auto c = Keyed();  // the key request took one token
    // Eleven requests meet a bucket of five. Keyed used one token, so about four of these pass,
    // and at five tokens a second this short loop regains almost nothing.
    for (int i = 0; i < 10; ++i) c->Send(CS_CLIENT_ALIVE_SND{});
    EXPECT_TRUE(c->ClosedByServer());
    auto other = Keyed();
    other->Send(CS_CLIENT_ALIVE_SND{});
    EXPECT_TRUE(other->Expect<SC_CLIENT_ALIVE_RET>());
}

TEST_F(Limits, ABodyAboveTheLimitClosesTheConnection) {
    Boot({"Limits.MaxBodyBytes=64"});
    auto c = Keyed();
    CS_MEMBER_REGIST_REQ big;
    big.bFlatformType = GUEST;
    big.szPlatformId = std::string(100, 'x');
    big.szNickname = "Big";
    big.szNationCode = "KR";
    c->Send(big);
    EXPECT_TRUE(c->ClosedByServer());
    auto d = Keyed();
    EXPECT_EQ(d->Login(GUEST, "x").code, 1);  // a small request still passes
}

TEST_F(Limits, ASignedInSessionStaysWithoutTrafficButOneNotSignedInIsClosedWhenIdle) {
    Boot({"Limits.IdleTimeoutSec=1"});
    auto player = NewUser("idle", "Idler");  // looks at the lobby and sends nothing
    auto keyed = Keyed();                    // never signs in, sends nothing
    EXPECT_TRUE(keyed->ClosedByServer(6000));
    EXPECT_TRUE(player->Quiet(1500));  // well past the idle time, and no close either
    player->Send(CS_CLIENT_ALIVE_SND{});
    EXPECT_TRUE(player->Expect<SC_CLIENT_ALIVE_RET>());
    EXPECT_NE(server->Log().find("idle before signing in"), std::string::npos);
}

TEST_F(Limits, AKeyedSessionThatNeverSignsInIsClosedAtItsDeadlineWhateverItSends) {
    Boot({"Limits.SignInTimeoutSec=2", "Limits.IdleTimeoutSec=1"});
    auto c = Keyed();
    const auto start = std::chrono::steady_clock::now();
    bool closed = false;
    // Refused requests and answered ones alike, more often than the idle time.
    for (int i = 0; i < 100 && !closed; ++i) {
        if (i % 2) {
            c->Send(CS_LOBBY_ENTER_REQ{});
        } else {
            c->Send(CS_CLIENT_ALIVE_SND{});
        }
        closed = c->ClosedByServer(300);
    }
    EXPECT_TRUE(closed);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    EXPECT_NE(server->Log().find("no sign-in in time"), std::string::npos);
    auto after = NewUser("after", "After");  // the server goes on
    after->Send(CS_CLIENT_ALIVE_SND{});
    EXPECT_TRUE(after->Expect<SC_CLIENT_ALIVE_RET>());
}

struct KeepAliveCase {
    const char* idle;
    int timer;
};
class KeepAlive : public ServerFixture, public testing::WithParamInterface<KeepAliveCase> {};
TEST_P(KeepAlive, ProbesAQuietSignedInConnection) {
    Boot({std::string("Limits.KeepAliveIdleSec=") + GetParam().idle});
    auto c = NewUser("quiet", "Quiet");
    ASSERT_TRUE(c->Quiet(200));  // nothing in flight: only a keep-alive timer can run
    const auto socket = ServerSideSocket(server->channelPort, c->Fd());
    ASSERT_TRUE(socket);
    EXPECT_EQ(socket->timer, GetParam().timer);  // 2: the keep-alive timer
}
INSTANTIATE_TEST_SUITE_P(Limits, KeepAlive, testing::Values(KeepAliveCase{"30", 2}, KeepAliveCase{"0", 0}));

TEST_F(Limits, AConnectionWithoutAKeyExchangeIsClosedButAKeyedOneMayTakeItsTime) {
    Boot({"Limits.KeyExchangeTimeoutSec=1"});
    auto silent = Connect();
    auto keyed = Keyed();  // a new user filling in its profile
    EXPECT_TRUE(silent->ClosedByServer(4000));
    EXPECT_EQ(keyed->Register(GUEST, "slow", "Slowpoke").code, 0);
}

TEST_F(Limits, RepeatedFailedLoginsFromOneAddressAreRefusedForAWhile) {
    Boot({"Limits.FailedLoginsPerAddress=3"});
    auto known = NewUser("known", "Known");  // one failure: the first login of a new user
    auto c = Keyed();
    // The count belongs to the address and spans connections: NewUser made failure 1, guess-1
    // makes 2 and guess-2 makes 3, so guess-3 is refused with code 4.
    EXPECT_EQ(c->Login(GUEST, "guess-1").code, 1);
    EXPECT_EQ(c->Login(GUEST, "guess-2").code, 1);
    EXPECT_EQ(c->Login(GUEST, "guess-3").code, 4);
    EXPECT_EQ(c->Login(GUEST, "known").code, 4);  // even a right id, for a while
    EXPECT_NE(server->Log().find("too many failed logins"), std::string::npos);
}

// Registrations used to be limited by the request rate alone: thousands of accounts a second.
TEST_F(Limits, RegistrationsFromOneAddressAreLimitedInTime) {
    Boot({"Limits.RegistrationsPerAddress=2"});
    auto c = Keyed();
    EXPECT_EQ(c->Register(GUEST, "reg-1", "Reg1").code, 0);
    auto d = Keyed();
    EXPECT_EQ(d->Register(GUEST, "reg-2", "Reg2").code, 0);
    auto e = Keyed();
    EXPECT_EQ(e->Register(GUEST, "reg-3", "Reg3").code, 4);
    EXPECT_EQ(e->Login(GUEST, "reg-3").code, 1) << "nothing was made";
    EXPECT_NE(server->Log().find("too many registrations from"), std::string::npos);
}

TEST_F(Limits, AnAddressBlockedForFailedLoginsCannotRegister) {
    Boot({"Limits.FailedLoginsPerAddress=2"});
    auto c = Keyed();
    EXPECT_EQ(c->Login(GUEST, "guess-1").code, 1);
    EXPECT_EQ(c->Login(GUEST, "guess-2").code, 1);
    EXPECT_EQ(c->Register(GUEST, "guess-3", "Guesser").code, 4);
}

// "This id has an account" tells as much as a login: it counts as a failed one.
TEST_F(Limits, RegisteringAnIdThatHasAnAccountCountsAsAFailedLogin) {
    Boot({"Limits.FailedLoginsPerAddress=3"});
    auto owner = NewUser("taken", "Owner");  // its first login failed: one
    auto c = Keyed();
    EXPECT_EQ(c->Register(GUEST, "taken", "Other1").code, 16);
    EXPECT_EQ(c->Register(GUEST, "taken", "Owner").code, 16) << "the same answer whatever the nickname";
    EXPECT_EQ(c->Login(GUEST, "taken").code, 4);
}

// Friend-room numbers used to be open to about 900 guesses a second.
TEST_F(Limits, FriendRoomNumbersCannotBeGuessed) {
    Boot({"Limits.FailedRoomJoinsPerAddress=3"});
    auto host = NewUser("host", "Host");
    CS_ROOM_MAKE_REQ make;
    make.byMaxPlayer = 2;
    host->Send(make);
    ASSERT_EQ(host->Expect<SC_ROOM_MAKE_RES>()->sErrorCode, 0);
    const auto room = host->Expect<SC_ROOM_INFO_SND>();
    ASSERT_TRUE(room);
    auto guesser = NewUser("guesser", "Guesser");
    auto join = [&](std::int32_t number) {
        CS_ROOM_JOIN_REQ req;
        req.iRoomNumber = number;
        guesser->Send(req);
        const auto r = guesser->Expect<SC_ROOM_JOIN_RES>();
        return r ? r->sErrorCode : -1;
    };
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(join(room->iRoomNumber + i), 45) << i;
    EXPECT_EQ(join(room->iRoomNumber + 4), 4);
    EXPECT_EQ(join(room->iRoomNumber), 4) << "even the right number, for a while";
}

// Picture addresses others' clients would fetch: no bidi marks, controls, quotes or LAN hosts.
TEST_F(Limits, PictureAddressesThatOthersCannotSafelyFetchAreRefused) {
    Boot({"Server.AllowPrivatePicHosts=off"});
    TestClient::SignIn me;
    auto c = NewUser("pic", "Pictured", &me);
    auto edit = [&](const std::string& url) {
        CS_MEMBER_EDIT_REQ req;
        req.iUid = me.user.iUid;
        req.szNationCode = "KR";
        req.szPicImgUrl = url;
        c->Send(req);
        const auto r = c->Expect<SC_MEMBER_EDIT_RES>();
        return r ? r->sErrorCode : -1;
    };
    EXPECT_EQ(edit("https://example.com/\xE2\x80\x8Fgnp.exe"), 7);
    EXPECT_EQ(edit("https://example.com/\xC2\x9Bx"), 7);
    EXPECT_EQ(edit("https://example.com/\"x"), 7);
    EXPECT_EQ(edit("http://192.168.0.10/router.png"), 7);
    EXPECT_EQ(edit("http://127.0.0.1:7180/a.png"), 7);
    EXPECT_EQ(edit("https://pictures.example.com/me.png"), 0);
    auto other = Keyed();
    CS_MEMBER_REGIST_REQ reg;
    reg.bFlatformType = GUEST;
    reg.szPlatformId = "pic-2";
    reg.szNickname = "Pictured2";
    reg.szNationCode = "KR";
    reg.szPicImgUrl = "http://[fe80::1]/a.png";
    other->Send(reg);
    EXPECT_EQ(other->Expect<SC_MEMBER_REGIST_RES>()->sErrorCode, 7);
}

struct BadBytes {
    const char* what;
    std::vector<std::uint8_t> bytes;
    bool closes;
};
class BadPackets : public ServerFixture, public testing::WithParamInterface<BadBytes> {
protected:
    void SetUp() override { Boot(); }
};
// Builds a frame with the length in bytes 0 and 1 and the id in bytes 2 and 3, low byte first;
// 8193 becomes 0x01, 0x20. The body size is separate from len, so a case can declare a length that
// differs from what is sent.
std::vector<std::uint8_t> Raw(int len, int id, std::size_t body) {
    std::vector<std::uint8_t> p(HEADER::SIZE + body, 0);
    p[0] = static_cast<std::uint8_t>(len & 0xff);
    p[1] = static_cast<std::uint8_t>(len >> 8);
    p[2] = static_cast<std::uint8_t>(id & 0xff);
    p[3] = static_cast<std::uint8_t>(id >> 8);
    // The check byte is set correctly in every frame, so a case is refused for the fault it names
    // and not for this byte.
    p[HEADER::SIZE - 1] = SimpleCrypt::CheckByte;
    return p;
}
TEST_P(BadPackets, CloseOnlyTheirConnection) {
    auto c = Connect();
    auto bystander = NewUser("by", "Bystander");
    c->WriteRaw(GetParam().bytes);
    if (GetParam().closes) {
        EXPECT_TRUE(c->ClosedByServer()) << GetParam().what;
    } else {
        EXPECT_EQ(c->ExpectPackError(), 21) << GetParam().what;  // refused, and the connection stays
        c->Send(CS_CLIENT_ALIVE_SND{});
        EXPECT_TRUE(c->Expect<SC_CLIENT_ALIVE_RET>()) << GetParam().what;
    }
    bystander->Send(CS_LOBBY_ENTER_REQ{});
    EXPECT_TRUE(bystander->Expect<SC_LOBBY_ENTER_RES>());
}
// Lengths include the header: 20 is the 14 of a bare frame plus 6 body bytes, so there only the
// size expected for id 101 is wrong.
INSTANTIATE_TEST_SUITE_P(Framing, BadPackets,
                         testing::Values(BadBytes{"length below the header", Raw(13, 101, 0), true},
                                         BadBytes{"length above 8192", Raw(8193, 101, 0), true},
                                         BadBytes{"id above the table", Raw(14, 692, 0), true},
                                         BadBytes{"a body longer than its message", Raw(20, 101, 6), true},
                                         BadBytes{"a body shorter than its message", Raw(16, 101, 2), true},
                                         BadBytes{"an id without a message", Raw(14, 50, 0), false}));

}  // namespace
}  // namespace servertest
