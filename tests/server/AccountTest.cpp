// Key exchange, sign-in, registration, profile edits and account linking against a real server.
#include <fstream>

#include "ServerFixture.h"

namespace servertest {
namespace {

// Starts a server with default settings before each test. Tests that need other settings call
// Restart with them.
class Accounts : public ServerFixture {
protected:
    void SetUp() override { Boot(); }
};

TEST(ServerProgram, HelpDescribesTheFlagsAndExitsCleanly) {
    // The pipe carries standard output alone, so the help text has to be printed there and not on
    // standard error.
    const std::string cmd = std::string(DORVANI_SERVER_BIN) + " --help";
    FILE* p = ::popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string text;
    char buf[512];
    while (const auto n = std::fread(buf, 1, sizeof buf, p)) text.append(buf, n);
    // pclose returns the wait status, and 0 means a normal exit with code 0.
    EXPECT_EQ(::pclose(p), 0);
    EXPECT_NE(text.find("--data-dir"), std::string::npos);
    EXPECT_NE(text.find("--set"), std::string::npos);
}

TEST(ServerProgram, StartsWithoutConfigurationOnLoopbackWithDataInTheDefaultFolder) {
    TempDir home;
    // HOME points into a temporary folder and an empty XDG_DATA_HOME counts as unset, so the
    // server falls back to .local/share below HOME. This also keeps the test away from the real
    // user's data.
    ServerProcess srv({}, {}, {"HOME=" + home.path.string(), "XDG_DATA_HOME="});
    ASSERT_TRUE(srv.Running()) << srv.Log();
    EXPECT_NE(srv.listenLine.find("listening on 127.0.0.1:"), std::string::npos) << srv.listenLine;
    TestClient c(srv.channelPort);
    EXPECT_TRUE(c.KeyExchange());
    EXPECT_EQ(srv.Stop(), 0);
    EXPECT_TRUE(std::filesystem::exists(home.path / ".local/share/dorvani-server/dorvani.sqlite"));
}

TEST_F(Accounts, KeyExchangeHandsOutAKeyAndScramblesEveryLaterBody) {
    auto c = Connect();
    CS_ENCRYPT_KEY_REQ req;
    req.iClientPacketVersion = 1;
    c->Send(req);
    auto res = c->Expect<SC_ENCRYPT_KEY_RES>();
    ASSERT_TRUE(res);
    EXPECT_EQ(res->sErrorCode, 0);
    EXPECT_NE(res->iEncryptKey, 0u);
    // The client has to take over the key before its next message, since from here on both
    // directions are scrambled.
    c->key = res->iEncryptKey;
    // Code 1 says that no account has this id; the answer serves here as a short message with a
    // known body.
    EXPECT_EQ(c->Login(GUEST, "nobody").code, 1);
    // The answer's body (code 1: 01 00 in the clear) travelled scrambled.
    ASSERT_EQ(c->lastRaw.size(), 16u);
    // The message is 14 bytes of header followed by the two-byte body, so the comparison starts at
    // offset 14.
    EXPECT_NE(std::vector<std::uint8_t>(c->lastRaw.begin() + 14, c->lastRaw.end()),
              (std::vector<std::uint8_t>{1, 0}));
}

TEST_F(Accounts, AnotherPacketVersionIsAnswered1103) {
    auto c = Connect();
    CS_ENCRYPT_KEY_REQ req;
    req.iClientPacketVersion = 99;
    c->Send(req);
    auto res = c->Expect<SC_ENCRYPT_KEY_RES>();
    ASSERT_TRUE(res);
    EXPECT_EQ(res->sErrorCode, 1103);
}

// One connection is led through its stages: no key, key, signed in. Each refusal must leave it
// open and in the same stage, because the next step builds on it.
TEST_F(Accounts, RequestsOutOfPlaceGetAnErrorCodeAndChangeNothing) {
    auto c = Connect();
    c->Send(CS_LOGIN_REQ{});
    EXPECT_EQ(c->ExpectPackError(), 19);  // before the key exchange
    ASSERT_TRUE(c->KeyExchange());
    c->Send(CS_ENCRYPT_KEY_REQ{});
    EXPECT_EQ(c->ExpectPackError(), 20);  // a second key exchange
    c->Send(CS_LOBBY_ENTER_REQ{});
    EXPECT_EQ(c->ExpectPackError(), 5);  // before sign-in
    c->Send(CS_ROOM_MATCH_REQ{});
    EXPECT_EQ(c->ExpectPackError(), 5);
    EXPECT_EQ(c->Login(GUEST, "g1").code, 1);
    // Registering also signs the connection in, which is why the login that follows counts as a
    // second one.
    ASSERT_EQ(c->Register(GUEST, "g1", "First").code, 0);
    EXPECT_EQ(c->Login(GUEST, "g1").code, 6);  // a second login
    EXPECT_EQ(c->Register(GUEST, "g2", "Second").code, 6);
    c->Send(CS_ROOM_MATCH_REQ{});
    const auto match = c->Expect<SC_ROOM_MATCH_RES>();  // signed in now: served, and refused for 0 seats
    ASSERT_TRUE(match);
    EXPECT_EQ(match->sErrorCode, 41);
    // The second registration made no account.
    auto d = Keyed();
    EXPECT_EQ(d->Login(GUEST, "g2").code, 1);
    // After all the refusals the first connection still has to be served.
    c->Send(CS_CLIENT_ALIVE_SND{});
    EXPECT_TRUE(c->Expect<SC_CLIENT_ALIVE_RET>());
}

// The balances come back in the registration answer and again at a later sign-in, so they were
// stored and not just sent.
TEST_F(Accounts, RegistrationCreatesTheAccountWithTheStartingCurrencies) {
    TestClient::SignIn reg;
    auto c = NewUser("device-1", "Alice", &reg);
    EXPECT_GT(reg.user.iUid, 0);
    EXPECT_EQ(reg.user.szNickname, "Alice");
    EXPECT_EQ(reg.user.szNationCode, "KR");
    EXPECT_EQ(reg.user.iLevel, 1);
    EXPECT_EQ(reg.money.iGameMoney, 5000);
    EXPECT_EQ(reg.money.iCash, 20);
    EXPECT_EQ(reg.game.sLevel, 1);
    EXPECT_EQ(reg.game.iExpMaxThisLevel, 100);
    TestClient::SignIn again;
    // This takes the session over from the first client, which is not used after this point.
    auto d = SignIn("device-1", &again);
    EXPECT_EQ(again.user.iUid, reg.user.iUid);
    EXPECT_EQ(again.money.iGameMoney, 5000);
    // The same id under another login type is another identity.
    auto e = Keyed();
    EXPECT_EQ(e->Login(GOOGLE, "device-1").code, 1);
}

// Nicknames are compared without regard to case. The refusal leaves the connection unregistered
// but usable, so a free name succeeds on it right away.
TEST_F(Accounts, ATakenNicknameIsRefusedWhateverItsCase) {
    auto a = NewUser("a", "Dorvani");
    auto b = Keyed();
    EXPECT_EQ(b->Register(GUEST, "b", "dORVANI").code, 1);
    EXPECT_EQ(b->Register(GUEST, "b", "Dorvani2").code, 0);
}

// The nickname here is free, so code 16 can come from the id alone; a taken nickname would give 1.
TEST_F(Accounts, ARegisteredIdCannotRegisterTwice) {
    auto a = NewUser("same", "Once");
    auto b = Keyed();
    EXPECT_EQ(b->Register(GUEST, "same", "Twice").code, 16);
}

struct NicknameCase {
    const char* nickname;
    int code;
};
// ServerFixture already is a gtest fixture, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class Nicknames : public ServerFixture, public testing::WithParamInterface<NicknameCase> {
protected:
    void SetUp() override { Boot(); }
};
TEST_P(Nicknames, FollowTheServersRules) {
    auto c = Keyed();
    EXPECT_EQ(c->Register(GUEST, "n", GetParam().nickname).code, GetParam().code) << GetParam().nickname;
}
// Length runs from 2 to 12 characters: "Al" and "Twelve_Chars" sit on the limits, "A" and
// "Thirteen_Char" just outside. The Hangul name is three characters in nine bytes, so bytes are
// not what is counted. The accented letter is valid UTF-8 and still refused, while the last row is
// malformed, since UTF-8 forbids encoding an ASCII letter in two bytes.
INSTANTIATE_TEST_SUITE_P(Rules, Nicknames,
                         testing::Values(NicknameCase{"Al", 0}, NicknameCase{"Twelve_Chars", 0},
                                         NicknameCase{"\xED\x99\x8D\xEA\xB8\xB8\xEB\x8F\x99", 0},  // Hangul
                                         NicknameCase{"a-b_9", 0}, NicknameCase{"", 2}, NicknameCase{"A", 2},
                                         NicknameCase{"Thirteen_Char", 2}, NicknameCase{"two words", 2},
                                         NicknameCase{"semi;colon", 2}, NicknameCase{"caf\xC3\xA9", 2},
                                         NicknameCase{"\xC1\xA1\x62", 2}));  // an overlong 'a'

// The same request object is reused, and each bad field is put right before the next one is
// broken, so that every refusal has a single cause.
TEST_F(Accounts, AProfileEditChangesOnlyTheSignedInAccount) {
    TestClient::SignIn reg;
    auto c = NewUser("edit", "Editor", &reg);
    CS_MEMBER_EDIT_REQ edit;
    edit.iUid = reg.user.iUid;
    edit.szNationCode = "fr";
    edit.szPicImgUrl = "https://example.invalid/p.png";
    edit.bAvatarIcon = 7;
    c->Send(edit);
    auto res = c->Expect<SC_MEMBER_EDIT_RES>();
    ASSERT_TRUE(res);
    EXPECT_EQ(res->sErrorCode, 0);
    // The country code was sent in lower case and comes back in upper case; fields the request
    // does not set, such as the nickname, stay as they were.
    EXPECT_EQ(res->userBasicInfo.szNationCode, "FR");
    EXPECT_EQ(res->userBasicInfo.bAvatarIcon, 7);
    EXPECT_EQ(res->userBasicInfo.szNickname, "Editor");

    edit.iUid = reg.user.iUid + 1;  // another account
    c->Send(edit);
    res = c->Expect<SC_MEMBER_EDIT_RES>();
    ASSERT_TRUE(res);
    EXPECT_EQ(res->sErrorCode, 7);
    edit.iUid = reg.user.iUid;
    edit.szNationCode = "FRA";
    c->Send(edit);
    EXPECT_EQ(c->Expect<SC_MEMBER_EDIT_RES>()->sErrorCode, 7);
    edit.szNationCode = "FR";
    edit.szPicImgUrl = "file:///etc/passwd";
    c->Send(edit);
    EXPECT_EQ(c->Expect<SC_MEMBER_EDIT_RES>()->sErrorCode, 7);

    // A fresh sign-in reads the stored account and shows the values of the one accepted edit, so
    // the three refused ones wrote nothing.
    TestClient::SignIn again;
    auto d = SignIn("edit", &again);
    EXPECT_EQ(again.user.szNationCode, "FR");
    EXPECT_EQ(again.user.szPicUrl, "https://example.invalid/p.png");
}

// Linking adds a second identity to the account. Repeating one's own link succeeds, so a client
// may send it again; an identity held by another account gives 17, and platform type 0 gives 3.
TEST_F(Accounts, LinkingAPlayServicesAccountSignsInToTheSameAccount) {
    TestClient::SignIn reg;
    auto c = NewUser("guest-id", "Linker", &reg);
    CS_CONNECTACCOUNT_REQ link;
    link.byPlatformType = GOOGLE;
    link.strPlatformId = "google-123";
    c->Send(link);
    EXPECT_EQ(c->Expect<SC_CONNECTACCOUNT_RES>()->sErrorCode, 0);
    c->Send(link);  // again: already ours
    EXPECT_EQ(c->Expect<SC_CONNECTACCOUNT_RES>()->sErrorCode, 0);
    TestClient::SignIn viaGoogle;
    auto d = Keyed();
    // This client never registers: the linked identity alone leads to the existing account.
    viaGoogle = d->Login(GOOGLE, "google-123");
    EXPECT_EQ(viaGoogle.code, 0);
    EXPECT_EQ(viaGoogle.user.iUid, reg.user.iUid);

    auto other = NewUser("other", "Other");
    other->Send(link);  // belongs to the first account
    EXPECT_EQ(other->Expect<SC_CONNECTACCOUNT_RES>()->sErrorCode, 17);
    link.byPlatformType = 0;
    other->Send(link);
    EXPECT_EQ(other->Expect<SC_CONNECTACCOUNT_RES>()->sErrorCode, 3);
}

TEST_F(Accounts, ASecondSessionOfAnAccountReplacesTheFirst) {
    TestClient::SignIn reg;
    auto first = NewUser("twice", "Twice", &reg);
    TestClient::SignIn second;
    auto c2 = SignIn("twice", &second);
    EXPECT_EQ(second.user.iUid, reg.user.iUid);
    // The replaced client is told why with code 22 before its connection is closed.
    EXPECT_EQ(first->ExpectPackError(), 22);
    EXPECT_TRUE(first->ClosedByServer());
    c2->Send(CS_LOBBY_ENTER_REQ{});
    EXPECT_TRUE(c2->Expect<SC_LOBBY_ENTER_RES>());
}

TEST_F(Accounts, PcIdLoginIsAcceptedOnLoopbackByDefault) {
    auto c = Keyed();
    // Code 1 means that the login type was accepted and the id is merely unknown; a refused type
    // would answer 3.
    EXPECT_EQ(c->Login(PC_ID, "typed").code, 1);
    EXPECT_EQ(c->Register(PC_ID, "typed", "Typist").code, 0);
}

// Turning the setting off refuses both login and registration with code 3, the same answer as for
// login type 0, and leaves guest logins alone.
TEST_F(Accounts, PcIdLoginIsRefusedWhenTheSettingSaysSo) {
    Restart({"Server.AllowPcIdLogin=off"});
    auto c = Keyed();
    EXPECT_EQ(c->Login(PC_ID, "typed").code, 3);
    EXPECT_EQ(c->Register(PC_ID, "typed", "Typist").code, 3);
    EXPECT_EQ(c->Login(0, "none").code, 3);
    EXPECT_EQ(c->Login(GUEST, "fine").code, 1);
    EXPECT_NE(server->Log().find("PC_ID"), std::string::npos);
}

TEST_F(Accounts, PcIdLoginIsRefusedByDefaultWhenListeningBeyondLoopback) {
    // Listening on every address; the test still talks over loopback only.
    Restart({"Server.BindAddress=0.0.0.0"});
    auto c = Keyed();
    EXPECT_EQ(c->Login(PC_ID, "typed").code, 3);
    EXPECT_EQ(c->Login(GUEST, "fine").code, 1);
    EXPECT_NE(server->Log().find("desktop-id logins (PC_ID) are refused"), std::string::npos);
}

TEST_F(Accounts, PlatformIdsNeverReachTheLog) {
    // Debug level is chosen so that the most talkative log is the one searched.
    Restart({"Log.LogLevel=debug"});
    {
        auto c = NewUser("secret-device-id-42", "Quiet");
        CS_CONNECTACCOUNT_REQ link;
        link.byPlatformType = GOOGLE;
        link.strPlatformId = "secret-google-id-43";
        c->Send(link);
        c->Expect<SC_CONNECTACCOUNT_RES>();
        auto d = Keyed();
        // A failed login takes another path through the server than a registration or a link, so
        // it gets an id of its own.
        d->Login(GUEST, "secret-unknown-id-44");
    }
    // The server is stopped before its log is read, so that lines written while shutting down are
    // searched too.
    server->Stop();
    const auto log = server->Log();
    // Without this, an empty log would pass the search below.
    EXPECT_NE(log.find("registered"), std::string::npos);
    for (const char* id : {"secret-device-id-42", "secret-google-id-43", "secret-unknown-id-44"})
        EXPECT_EQ(log.find(id), std::string::npos) << id;
}

TEST_F(Accounts, ARestartKeepsAccountsCoinsAndCounts) {
    Boot({"Economy.ComMinGameSec=0"});  // the game below ends at once
    TestClient::SignIn reg;
    {
        auto c = NewUser("keeper", "Keeper", &reg);
        c->Send(CS_PLAY_COM_START{});
        c->Expect<SC_PLAY_COM_START_RES>();
        CS_PLAY_COM_END end;
        end.byPlayerCount = 4;
        end.byRank = 1;
        c->Send(end);
        ASSERT_TRUE(c->Expect<SC_PLAY_COM_END_RES>());
    }
    EXPECT_EQ(Restart(), 0);
    TestClient::SignIn after;
    auto c = SignIn("keeper", &after);
    EXPECT_EQ(after.user.iUid, reg.user.iUid);
    EXPECT_EQ(after.money.iGameMoney, 5000 + 400);
    EXPECT_EQ(after.game.iWinCountAI, 1);
    EXPECT_EQ(after.game.iExp, 20);
    auto d = Keyed();
    EXPECT_EQ(d->Register(GUEST, "x", "KEEPER").code, 1);  // the nickname is still taken
}

}  // namespace
}  // namespace servertest

namespace servertest {
namespace {

TEST(ServerProgram, ReadsTheSettingsFileInItsDataFolder) {
    TempDir dir;
    std::filesystem::create_directories(dir.path / "data");
    // The temporary stream is destroyed at the end of this statement, so the file is flushed and
    // closed before the server starts and reads it.
    std::ofstream(dir.path / "data" / "server.ini") << "[Economy]\nStartCoins=77\n";
    ServerProcess srv(dir.path / "data");
    ASSERT_TRUE(srv.Running()) << srv.Log();
    TestClient c(srv.channelPort);
    ASSERT_TRUE(c.KeyExchange());
    EXPECT_EQ(c.Register(GUEST, "ini", "FromIni").money.iGameMoney, 77);
}

TEST(ServerProgram, AnUnknownSettingStopsTheStartWithAMessage) {
    TempDir dir;
    // The real setting is StartCoins. A misspelt name must end the start with exit code 2 and be
    // named in the log, instead of being ignored.
    ServerProcess srv(dir.path / "data", {"Economy.StartCoin=1"});
    EXPECT_FALSE(srv.Running());
    EXPECT_EQ(srv.Stop(), 2);
    EXPECT_NE(srv.Log().find("unknown setting Economy.StartCoin"), std::string::npos) << srv.Log();
}

// A stop asked for as soon as the listen line shows is heard, and ends the run cleanly: the
// signals are caught before the line is printed, and the HTTP loop stops even if just started.
TEST(ServerProgram, AStopRightAfterTheListenLineEndsItCleanly) {
    // Whether a stop comes too early is a matter of timing, so one good round proves little. Each
    // round starts over with an empty data folder.
    for (int round = 0; round < 10; ++round) {
        TempDir dir;
        ServerProcess srv(dir.path / "data");
        ASSERT_TRUE(srv.Running()) << srv.Log();
        EXPECT_EQ(srv.Stop(), 0) << srv.Log();
    }
}

}  // namespace
}  // namespace servertest
