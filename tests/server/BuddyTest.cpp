// Buddies and invitations against a real server; invitations to a given room against a server
// object in this process whose room directory the test supplies.
#include <algorithm>
#include <thread>

#include "ServerFixture.h"
#include "server/DorvaniServer.h"

namespace servertest {
namespace {

class Buddies : public ServerFixture {
protected:
    // Both numbers are kept at 2 so that a handful of accounts can reach the buddy limit and fill
    // more than one page.
    void SetUp() override { Boot({"Buddies.MaxBuddies=2", "Buddies.BuddyPageSize=2"}); }

    struct List {
        std::vector<SC_BUDDIES_LIST_INFO> pages;
        SC_BUDDIES_LIST_DONE done;
    };
    // Collects pages until the closing message and passes over other kinds. If the messages stop
    // early, the list so far is returned with done at its default values.
    List GetList(TestClient& c) {
        c.Send(CS_BUDDIES_LIST_REQ{});
        List list;
        while (auto m = c.Receive()) {
            if (auto* page = std::get_if<SC_BUDDIES_LIST_INFO>(&*m)) list.pages.push_back(*page);
            if (auto* done = std::get_if<SC_BUDDIES_LIST_DONE>(&*m)) {
                list.done = *done;
                break;
            }
        }
        return list;
    }
    // Sends a request and returns the error code of its answer, or -1 if none came, which is not a
    // code any test expects. Res has to be named by the caller; Req is deduced.
    template <class Res, class Req>
    std::int16_t Code(TestClient& c, const Req& req) {
        c.Send(req);
        auto res = c.Expect<Res>();
        return res ? res->sErrorCode : -1;
    }
    std::int16_t Regist(TestClient& c, std::int32_t target) {
        CS_BUDDIES_REGIST_REQ req;
        req.iTargetUid = target;
        return Code<SC_BUDDIES_REGIST_RES>(c, req);
    }
    // 1 accepts and 0 refuses; other values are answered with code 7 and leave the request
    // waiting.
    std::int16_t Accept(TestClient& c, std::int32_t target, std::uint8_t accept) {
        CS_BUDDIES_ACCEPT_REQ req;
        req.iTargetUid = target;
        req.byAccept = accept;
        return Code<SC_BUDDIES_ACCEPT_RES>(c, req);
    }
    std::int16_t Delete(TestClient& c, std::int32_t target) {
        CS_BUDDIES_DELETE_REQ req;
        req.iTargetUid = target;
        return Code<SC_BUDDIES_DELETE_RES>(c, req);
    }
};

TEST_F(Buddies, ARequestReachesTheOnlineTargetAndAcceptanceChangesBothSides) {
    TestClient::SignIn a, b;
    auto ca = NewUser("a", "Ann", &a);
    auto cb = NewUser("b", "Ben", &b);
    auto empty = GetList(*cb);
    ASSERT_EQ(empty.pages.size(), 1u);  // an empty first page still clears the client's list
    EXPECT_EQ(empty.pages[0].isPagingStart, 1);
    EXPECT_TRUE(empty.pages[0].buddyInfoList.empty());
    EXPECT_EQ(empty.done.sMaxBuddiesCount, 2);

    EXPECT_EQ(Regist(*ca, b.user.iUid), 0);
    // Ben asked for nothing here: the server pushes the request to him. Its page is not flagged as
    // a first one, so it adds to the list his client already has.
    auto arrived = cb->Expect<SC_BUDDIES_LIST_INFO>();
    ASSERT_TRUE(arrived);
    EXPECT_EQ(arrived->isPagingStart, 0);
    ASSERT_EQ(arrived->buddyInfoList.size(), 1u);
    EXPECT_EQ(arrived->buddyInfoList[0].iUid, a.user.iUid);
    EXPECT_EQ(arrived->buddyInfoList[0].szNickname, "Ann");
    EXPECT_EQ(arrived->buddyInfoList[0].bIsBuddyReq, 1);
    EXPECT_TRUE(cb->Expect<SC_BUDDIES_LIST_DONE>());

    EXPECT_EQ(Accept(*cb, a.user.iUid, 1), 0);
    auto listA = GetList(*ca);
    ASSERT_EQ(listA.pages.size(), 1u);
    ASSERT_EQ(listA.pages[0].buddyInfoList.size(), 1u);
    EXPECT_EQ(listA.pages[0].buddyInfoList[0].iUid, b.user.iUid);
    // The flag tells a waiting request from a buddy; after the acceptance the same relation shows
    // 0, and it counts for both sides.
    EXPECT_EQ(listA.pages[0].buddyInfoList[0].bIsBuddyReq, 0);
    EXPECT_EQ(listA.done.sBuddiesCount, 1);
    auto listB = GetList(*cb);
    EXPECT_EQ(listB.done.sBuddiesCount, 1);

    EXPECT_EQ(Delete(*ca, b.user.iUid), 0);
    auto gone = cb->Expect<SC_BUDDIES_DELETE_RES>();  // the other side drops it at once
    ASSERT_TRUE(gone);
    EXPECT_EQ(gone->iTargetUid, a.user.iUid);
    EXPECT_EQ(GetList(*cb).done.sBuddiesCount, 0);
    EXPECT_EQ(GetList(*ca).done.sBuddiesCount, 0);
}

// The steps depend on their order: each code follows from the state the earlier calls left, and a
// refused call must not change that state.
TEST_F(Buddies, WrongRequestsGetTheirCodes) {
    TestClient::SignIn a, b;
    auto ca = NewUser("a", "Ann", &a);
    auto cb = NewUser("b", "Ben", &b);
    EXPECT_EQ(Regist(*ca, a.user.iUid), 7);      // oneself
    EXPECT_EQ(Regist(*ca, 999999), 10);          // nobody
    EXPECT_EQ(Accept(*ca, b.user.iUid, 1), 10);  // no request to accept
    EXPECT_EQ(Delete(*ca, b.user.iUid), 10);     // not buddies
    EXPECT_EQ(Regist(*ca, b.user.iUid), 0);
    EXPECT_EQ(Regist(*ca, b.user.iUid), 13);  // already asked
    // A waiting request blocks a new one in either direction, so two people cannot hold crossed
    // requests.
    EXPECT_EQ(Regist(*cb, a.user.iUid), 13);  // the other way round too
    EXPECT_EQ(Accept(*cb, a.user.iUid, 3), 7);
    EXPECT_EQ(Accept(*cb, a.user.iUid, 0), 0);  // refused: the request is gone
    EXPECT_EQ(Accept(*cb, a.user.iUid, 1), 10);
    EXPECT_EQ(GetList(*cb).pages[0].buddyInfoList.size(), 0u);
}

// Both requests go out while Ann has no buddies. Once they are accepted she is at the limit of 2:
// her own request then gives 11, and one addressed to her gives 12.
TEST_F(Buddies, TheBuddyLimitHoldsOnBothSides) {
    TestClient::SignIn a, b, c, d;
    auto ca = NewUser("a", "Ann", &a);
    auto cb = NewUser("b", "Ben", &b);
    auto cc = NewUser("c", "Cid", &c);
    auto cd = NewUser("d", "Dot", &d);
    for (auto* other : {&b, &c}) {
        ASSERT_EQ(Regist(*ca, other->user.iUid), 0);
    }
    EXPECT_EQ(Accept(*cb, a.user.iUid, 1), 0);
    EXPECT_EQ(Accept(*cc, a.user.iUid, 1), 0);
    EXPECT_EQ(Regist(*ca, d.user.iUid), 11);  // Ann is full
    EXPECT_EQ(Regist(*cd, a.user.iUid), 12);  // so she cannot be asked either
}

TEST_F(Buddies, TheListComesInPagesWithTheFirstFlagged) {
    TestClient::SignIn target;
    auto ct = NewUser("t", "Target", &target);
    // The askers stay connected for the whole test because the vector owns their clients.
    std::vector<std::unique_ptr<TestClient>> askers;
    for (int i = 0; i < 3; ++i) {
        askers.push_back(NewUser("asker" + std::to_string(i), "Asker" + std::to_string(i)));
        ASSERT_EQ(Regist(*askers.back(), target.user.iUid), 0);
    }
    // Three entries at two a page make pages of 2 and 1. Waiting requests are listed but do not
    // count as buddies.
    auto list = GetList(*ct);
    ASSERT_EQ(list.pages.size(), 2u);
    EXPECT_EQ(list.pages[0].isPagingStart, 1);
    EXPECT_EQ(list.pages[0].buddyInfoList.size(), 2u);
    EXPECT_EQ(list.pages[1].isPagingStart, 0);
    EXPECT_EQ(list.pages[1].buddyInfoList.size(), 1u);
    EXPECT_EQ(list.done.sBuddiesCount, 0);  // requests are not buddies yet
}

TEST_F(Buddies, AnInvitationWithoutARoomIsRefused) {
    TestClient::SignIn a, b;
    auto ca = NewUser("a", "Ann", &a);
    auto cb = NewUser("b", "Ben", &b);
    ASSERT_EQ(Regist(*ca, b.user.iUid), 0);
    // Takes the pushed request off Ben's connection, so that the silence checked at the end
    // concerns the invitation.
    cb->Expect<SC_BUDDIES_LIST_INFO>(500);
    ASSERT_EQ(Accept(*cb, a.user.iUid, 1), 0);
    CS_BUDDY_INVITE_REQ invite;
    invite.iTargetUid = b.user.iUid;
    // The two are buddies and both online, so code 15 can only stem from Ann not sitting in a
    // room.
    EXPECT_EQ(Code<SC_BUDDY_INVITE_RES>(*ca, invite), 15);
    EXPECT_TRUE(cb->Quiet());
}

// Requests are capped on both sides, and a list of long entries comes whole in pages that fit
// a packet, however many requests were aimed at one account.
class BuddyFloods : public Buddies {
protected:
    void SetUp() override {}
    // An account with a picture address of the longest kind allowed.
    std::unique_ptr<TestClient> LongPictureUser(const std::string& id, TestClient::SignIn& out) {
        auto c = Keyed();
        EXPECT_EQ(c->Login(GUEST, id).code, 1);
        CS_MEMBER_REGIST_REQ req;
        req.bFlatformType = GUEST;
        req.szPlatformId = id;
        req.szNickname = id;
        req.szNationCode = "KR";
        req.szPicImgUrl = "https://pictures.example.org/" + std::string(479, 'p') + ".png";
        EXPECT_EQ(req.szPicImgUrl.size(), 512u);
        c->Send(req);
        auto res = c->Expect<SC_MEMBER_REGIST_RES>();
        EXPECT_TRUE(res && res->sErrorCode == 0);
        if (res) out.user = res->userBasicInfo;
        c->Expect<SC_USER_GAME_INFO>();
        c->Expect<SC_USER_MONEY_INFO>();
        return c;
    }
    // Every page of a list, with the byte size each had on the wire.
    List GetListSized(TestClient& c, std::vector<std::size_t>& sizes) {
        c.Send(CS_BUDDIES_LIST_REQ{});
        List list;
        while (auto m = c.Receive()) {
            if (auto* page = std::get_if<SC_BUDDIES_LIST_INFO>(&*m)) {
                list.pages.push_back(*page);
                sizes.push_back(c.lastRaw.size());
            }
            if (auto* done = std::get_if<SC_BUDDIES_LIST_DONE>(&*m)) {
                list.done = *done;
                break;
            }
        }
        return list;
    }
    static std::size_t Entries(const List& list) {
        std::size_t n = 0;
        for (const auto& p : list.pages) n += p.buddyInfoList.size();
        return n;
    }
};

TEST_F(BuddyFloods, RequestsAreCappedAtTheReceiverAndAtTheSender) {
    Boot({"Buddies.MaxPendingRequests=2", "Buddies.MaxSentRequests=2"});
    TestClient::SignIn v, w, x, s1, s2, s3;
    auto cv = NewUser("v", "Victim", &v);
    auto cw = NewUser("w", "Other", &w);
    auto cx = NewUser("x", "Third", &x);
    auto c1 = NewUser("s1", "Sender1", &s1);
    auto c2 = NewUser("s2", "Sender2", &s2);
    auto c3 = NewUser("s3", "Sender3", &s3);
    EXPECT_EQ(Regist(*c1, v.user.iUid), 0);
    EXPECT_EQ(Regist(*c2, v.user.iUid), 0);
    EXPECT_EQ(Regist(*c3, v.user.iUid), 25);  // two wait at the victim already
    EXPECT_EQ(Regist(*c1, w.user.iUid), 0);
    EXPECT_EQ(Regist(*c1, x.user.iUid), 26);  // two of Sender1's wait unanswered
    // An answered request frees a place on both sides.
    EXPECT_EQ(Accept(*cv, s1.user.iUid, 0), 0);
    EXPECT_EQ(Regist(*c3, v.user.iUid), 0);
    EXPECT_EQ(Regist(*c1, x.user.iUid), 0);
    const auto list = GetList(*cv);
    ASSERT_EQ(list.pages.size(), 1u);
    EXPECT_EQ(list.pages[0].buddyInfoList.size(), 2u);
}

TEST_F(BuddyFloods, LongEntriesComeWholeInPagesThatFitAPacket) {
    Boot({"Buddies.BuddyPageSize=20"});
    TestClient::SignIn v;
    auto cv = NewUser("v", "Victim", &v);
    std::vector<std::int32_t> askers;
    for (int i = 0; i < 12; ++i) {
        TestClient::SignIn a;
        auto c = LongPictureUser("long" + std::to_string(i), a);
        ASSERT_EQ(Regist(*c, v.user.iUid), 0);
        askers.push_back(a.user.iUid);
    }
    std::vector<std::size_t> sizes;
    const auto list = GetListSized(*cv, sizes);
    ASSERT_FALSE(list.pages.empty());
    EXPECT_EQ(list.pages[0].isPagingStart, 1);
    for (std::size_t i = 1; i < list.pages.size(); ++i) EXPECT_EQ(list.pages[i].isPagingStart, 0);
    for (const auto size : sizes) EXPECT_LE(size, 8192u);
    std::vector<std::int32_t> listed;
    for (const auto& p : list.pages)
        for (const auto& b : p.buddyInfoList) {
            listed.push_back(b.iUid);
            EXPECT_EQ(b.szPicUrl.size(), 512u);
        }
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, askers);
    EXPECT_GT(list.pages.size(), 1u);  // twelve such entries do not fit one packet
}

TEST_F(BuddyFloods, AVictimOfManyLongRequestsKeepsItsConnectionAndGetsItsList) {
    Boot({"Buddies.MaxPendingRequests=40", "Limits.FailedLoginsPerAddress=1000",
          "Limits.RegistrationsPerAddress=1000"});
    TestClient::SignIn v;
    auto cv = NewUser("v", "Victim", &v);
    int refused = 0;
    for (int i = 0; i < 60; ++i) {
        TestClient::SignIn a;
        auto c = LongPictureUser("flood" + std::to_string(i), a);
        const auto code = Regist(*c, v.user.iUid);
        if (code == 25)
            ++refused;
        else
            EXPECT_EQ(code, 0);
    }
    EXPECT_EQ(refused, 20);
    for (int round = 0; round < 3; ++round) {
        std::vector<std::size_t> sizes;
        const auto list = GetListSized(*cv, sizes);
        EXPECT_EQ(Entries(list), 40u);
        for (const auto size : sizes) EXPECT_LE(size, 8192u);
    }
    cv->Send(CS_LOBBY_ENTER_REQ{});
    EXPECT_TRUE(cv->Expect<SC_LOBBY_ENTER_RES>()) << "the victim is still connected";
}

// The room module's part, supplied by the test: every account sits in room 4321.
class FixedRooms : public server::RoomDirectory {
public:
    std::optional<server::RoomSummary> RoomOf(std::int32_t) override {
        // The four numbers come back in the invitation as room number, bet index, maximum players
        // and game mode.
        return server::RoomSummary{4321, 2, 4, 1};
    }
};

// Runs the server on a thread of the test process, since a room directory can be handed to a
// server object but not to a separate program. The folder and the directory are declared before
// the server, so they are destroyed after it.
class Invitations : public testing::Test {
protected:
    void SetUp() override {
        server::ServerSettings s;
        // Port 0 lets the system pick a free port; the clients ask the server for the actual one.
        s.ChannelPort = 0;
        s.HttpPort = -1;
        s.DataDir = dir.path / "data";
        base::SetLogLevel("warn");
        srv = std::make_unique<server::DorvaniServer>(s);
        std::string error;
        ASSERT_TRUE(srv->Start(error)) << error;
        // The directory is set before the loop thread starts, so no request can be handled without
        // it and the two threads do not meet over it.
        srv->Channel().Core().SetRoomDirectory(&rooms);
        loop = std::thread([this] { srv->Run(false); });
    }
    void TearDown() override {
        // Stop has to come before join, or the join would wait for a loop nobody ends. The thread
        // is not joinable if SetUp failed before starting it, and a joinable one must not reach
        // its destructor.
        srv->Stop();
        if (loop.joinable()) loop.join();
    }
    // The login is expected to fail with code 1, which confirms that the id is new before it is
    // registered.
    std::unique_ptr<TestClient> User(const std::string& id, const std::string& nick,
                                     TestClient::SignIn& out) {
        auto c = std::make_unique<TestClient>(srv->ChannelPort());
        EXPECT_TRUE(c->KeyExchange());
        EXPECT_EQ(c->Login(GUEST, id).code, 1);
        out = c->Register(GUEST, id, nick);
        EXPECT_EQ(out.code, 0);
        return c;
    }
    // An in-game buddy is named by uid alone. A social friend is named by uid 0 with a platform
    // type and id.
    std::int16_t Invite(TestClient& c, std::int32_t uid, std::uint8_t type = 0, std::string id = {}) {
        CS_BUDDY_INVITE_REQ req;
        req.iTargetUid = uid;
        req.byPlatformType = type;
        req.szPlatformId = std::move(id);
        c.Send(req);
        auto res = c.Expect<SC_BUDDY_INVITE_RES>();
        return res ? res->sErrorCode : -1;
    }
    // Returns void because the ASSERT macros need that; a failure ends this helper but not the
    // calling test.
    void MakeBuddies(TestClient& a, const TestClient::SignIn& ia, TestClient& b,
                     const TestClient::SignIn& ib) {
        CS_BUDDIES_REGIST_REQ r;
        r.iTargetUid = ib.user.iUid;
        a.Send(r);
        ASSERT_EQ(a.Expect<SC_BUDDIES_REGIST_RES>()->sErrorCode, 0);
        CS_BUDDIES_ACCEPT_REQ acc;
        acc.iTargetUid = ia.user.iUid;
        acc.byAccept = 1;
        b.Send(acc);
        ASSERT_EQ(b.Expect<SC_BUDDIES_ACCEPT_RES>()->sErrorCode, 0);
    }

    TempDir dir;
    FixedRooms rooms;
    std::unique_ptr<server::DorvaniServer> srv;
    std::thread loop;
};

// The invitation carries the inviter's uid and nickname along with the room, while the platform id
// is left blank. A stranger gets nothing, and the inviter sees code 10.
TEST_F(Invitations, ReachAnOnlineBuddyWithTheRoomAndNoPlatformId) {
    TestClient::SignIn a, b, c;
    auto ca = User("a", "Ann", a);
    auto cb = User("b", "Ben", b);
    auto cc = User("c", "Cid", c);
    MakeBuddies(*ca, a, *cb, b);
    EXPECT_EQ(Invite(*ca, b.user.iUid), 0);
    auto snd = cb->Expect<SC_BUDDY_INVITE_SND>();
    ASSERT_TRUE(snd);
    EXPECT_EQ(snd->isIngameBuddy, 1);
    EXPECT_EQ(snd->iInviteUid, a.user.iUid);
    EXPECT_EQ(snd->szNickname, "Ann");
    EXPECT_EQ(snd->szPlatformId, "");
    EXPECT_EQ(snd->iRoomNumber, 4321);
    EXPECT_EQ(snd->iBetIndex, 2);
    EXPECT_EQ(snd->byMaxPlayer, 4);
    EXPECT_EQ(snd->byGameMode, 1);
    EXPECT_EQ(Invite(*ca, c.user.iUid), 10);  // not a buddy
    EXPECT_TRUE(cc->Quiet());
    // With uid 0 the platform type decides, and 9 is refused as invalid.
    EXPECT_EQ(Invite(*ca, 0, 9, "x"), 7);
}

TEST_F(Invitations, ReachASocialFriendByItsRegisteredIdOnly) {
    TestClient::SignIn a, b;
    auto ca = User("a", "Ann", a);
    auto cb = User("b", "Ben", b);
    EXPECT_EQ(Invite(*ca, 0, FACEBOOK, "fb-ben"), 10);  // nobody registered that id yet
    CS_MY_BUDDY_ID_REGIST reg;
    reg.byPlatformType = FACEBOOK;
    reg.szPlatformId = "fb-ben";
    cb->Send(reg);
    // Registering the id brings no answer, so this short silence checks for that and gives the
    // server time to store it before the next invitation.
    EXPECT_TRUE(cb->Quiet(100));
    EXPECT_EQ(Invite(*ca, 0, FACEBOOK, "fb-ben"), 0);
    auto snd = cb->Expect<SC_BUDDY_INVITE_SND>();
    ASSERT_TRUE(snd);
    // The two never became buddies in the game, so the flag is 0, and the id that was used to find
    // Ben is not sent along.
    EXPECT_EQ(snd->isIngameBuddy, 0);
    EXPECT_EQ(snd->szPlatformId, "");
    EXPECT_EQ(snd->iRoomNumber, 4321);
    // Registering a social id for invitations does not make it a way to sign in.
    TestClient d(srv->ChannelPort());
    ASSERT_TRUE(d.KeyExchange());
    EXPECT_EQ(d.Login(FACEBOOK, "fb-ben").code, 1);
}

TEST_F(Invitations, ToAnOfflineBuddyAreRefused) {
    TestClient::SignIn a, b;
    auto ca = User("a", "Ann", a);
    auto cb = User("b", "Ben", b);
    MakeBuddies(*ca, a, *cb, b);
    cb.reset();
    // The server learns of the closed connection on its own thread, so the pause lets it mark Ben
    // as offline; invited sooner, he might still count as online.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(Invite(*ca, b.user.iUid), 14);
}

}  // namespace
}  // namespace servertest
