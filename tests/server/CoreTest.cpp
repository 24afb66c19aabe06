// The server core in this process, without sockets: what a room module relies on (the release
// of a session, sending by account id), and several servers side by side sharing nothing.
#include <gtest/gtest.h>

#include "protocol/C2SMessages.h"
#include "protocol/S2CMessages.h"
#include "server/ChannelServer.h"
#include "server/SqliteAccountStore.h"

namespace {

// Drives the server core by handing it assembled packets and reading back what it writes to an
// in-memory link. Peer opens a session, Send passes bytes straight to the core, and Last decodes
// the answers the link has collected. Tests look for an answer as soon as Send returns, so it has
// to be written before Receive comes back. SignUp goes first wherever a test needs an account,
// since it also fetches the key used for later packets.
class MemoryLink : public server::SessionLink {
public:
    // Copies the bytes, because a span owns nothing; each call stays one element, which Last reads
    // as one packet.
    void Write(std::span<const std::uint8_t> bytes) override { out.emplace_back(bytes.begin(), bytes.end()); }
    void Close() override { closed = true; }
    std::vector<std::vector<std::uint8_t>> out;
    bool closed = false;
};

// A client's side of one in-memory session.
struct Peer {
    server::ServerCore& core;
    MemoryLink link;
    server::Session* session = nullptr;
    std::uint32_t key = 0;
    std::int32_t number = 0;

    explicit Peer(server::ServerCore& c) : core(c) { session = core.Open("10.0.0.1", link); }

    template <class T>
    void Send(const T& msg) {
        AssembledBuffer out;
        // The number goes up before use, so a peer's first packet carries 1.
        PacketAssembler::AssemblePacket(out, T::Id, ++number, key, msg);
        core.Receive(*session, out.Bytes());
    }
    template <class T>
    std::optional<T> Last() {
        // Searches from the newest answer back, so an older T is returned when the latest request
        // brought none.
        for (auto it = link.out.rbegin(); it != link.out.rend(); ++it) {
            // Reading works on a copy, so the stored bytes stay as received for later calls.
            auto copy = *it;
            auto read = S2CRegistry::ReadPacket(copy, key);
            if (read.status == PacketStatus::Ok)
                if (auto* m = std::get_if<T>(&*read.message)) return *m;
        }
        return std::nullopt;
    }
    std::int32_t SignUp(const std::string& id, const std::string& nick) {
        CS_ENCRYPT_KEY_REQ k;
        k.iClientPacketVersion = 1;
        Send(k);
        auto res = Last<SC_ENCRYPT_KEY_RES>();
        // The key answer is itself read with key 0; the registration below is the first packet to
        // use the new key.
        key = res ? res->iEncryptKey : 0;
        CS_MEMBER_REGIST_REQ reg;
        reg.bFlatformType = 2;
        reg.szPlatformId = id;
        reg.szNickname = nick;
        reg.szNationCode = "KR";
        Send(reg);
        auto done = Last<SC_MEMBER_REGIST_RES>();
        // 0 stands for any failure, so callers check for an id above 0.
        return done && done->sErrorCode == 0 ? done->userBasicInfo.iUid : 0;
    }
};

std::unique_ptr<server::ChannelServer> MakeServer(const server::ServerSettings& s) {
    // Each SQLite ":memory:" connection is its own database, so no accounts carry over between
    // servers.
    return std::make_unique<server::ChannelServer>(s, server::SqliteAccountStore::Open(":memory:"),
                                                   std::array<std::uint8_t, 32>{},
                                                   std::vector<server::SpinSlot>{});
}

TEST(Core, TellsListenersOfEveryReleasedSessionWithItsAccount) {
    server::ServerSettings s;
    auto srv = MakeServer(s);
    std::vector<std::int32_t> released;
    // Uid is read inside the callback, so the session must still know its account at that moment.
    srv->Core().AddReleaseListener([&](server::Session& session) { released.push_back(session.Uid()); });
    Peer a(srv->Core());
    const auto uid = a.SignUp("a", "Ann");
    ASSERT_GT(uid, 0);
    EXPECT_EQ(srv->Core().SessionOf(uid), a.session);
    srv->Core().Release(*a.session);
    EXPECT_EQ(released, std::vector<std::int32_t>{uid});
    EXPECT_EQ(srv->Core().SessionOf(uid), nullptr);
    EXPECT_EQ(srv->Core().SessionCount(), 0u);
}

TEST(Core, TellsListenersOfASignInAfterTheAccountsMessages) {
    server::ServerSettings s;
    auto srv = MakeServer(s);
    Peer a(srv->Core());
    std::vector<std::size_t> messagesSeen;
    srv->Core().AddSignInListener([&](server::Session& session) {
        EXPECT_EQ(&session, a.session);
        // Counting inside the callback fixes the order: a message written after it would not be
        // included.
        messagesSeen.push_back(a.link.out.size());
    });
    ASSERT_GT(a.SignUp("a", "Ann"), 0);
    // The key answer, then the account, its game and its money messages before the listener.
    EXPECT_EQ(messagesSeen, std::vector<std::size_t>{4});
}

TEST(Core, ARoomModuleCanServeARequestAndReachAnAccount) {
    server::ServerSettings s;
    auto srv = MakeServer(s);
    auto& core = srv->Core();
    core.On<CS_ROOM_MATCH_REQ>(server::Access::SignedIn,
                               [&](server::Session& from, const CS_ROOM_MATCH_REQ& req) {
                                   SC_ROOM_MATCH_RES res;
                                   // Echoes a request field, so the 4 sent below comes back as 4
                                   // only if the handler got the decoded request.
                                   res.sErrorCode = static_cast<std::int16_t>(req.byMaxPlayer);
                                   core.SendTo(from.Uid(), res);
                               });
    Peer a(core);
    ASSERT_GT(a.SignUp("a", "Ann"), 0);
    CS_ROOM_MATCH_REQ match;
    match.byMaxPlayer = 4;
    a.Send(match);
    auto res = a.Last<SC_ROOM_MATCH_RES>();
    ASSERT_TRUE(res);
    EXPECT_EQ(res->sErrorCode, 4);
    EXPECT_FALSE(core.SendTo(9999, SC_ROOM_MATCH_RES{}));
}

TEST(Core, TwoServersInOneProcessShareNothing) {
    server::ServerSettings s;
    auto one = MakeServer(s);
    auto two = MakeServer(s);
    Peer a(one->Core());
    Peer b(two->Core());
    EXPECT_EQ(a.SignUp("same", "Same"), 1);
    EXPECT_EQ(b.SignUp("same", "Same"), 1);  // the nickname is free on the other server
    EXPECT_EQ(one->Core().SessionCount(), 1u);
    EXPECT_EQ(two->Core().SessionCount(), 1u);
    one->Core().Release(*a.session);
    two->Core().Release(*b.session);
}

}  // namespace
