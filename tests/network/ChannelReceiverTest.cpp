/*
 * Sends server messages over a real loopback connection and checks which handler groups the
 * receiver passes them to, and which loading overlay goes away when no group takes them. One
 * recorder for each group writes pairs of group and message id into a shared log, which is then
 * compared with a routing table. The overlay cases add no recorder, so what the client does with
 * an untaken answer becomes visible. Each test signs in first, because the server's later messages
 * are scrambled with the key agreed there.
 */
#include "network/Channel_Receiver.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "ChannelFixture.h"

using nettest::ChannelFixture;

namespace {

using Delivery = std::pair<std::string, int>;  // group, message id

// The override makes the build fail when a recorder names a message that its group's interface
// does not take. The log pointer is null until the fixture sets it, so a recorder must not be
// registered before that.
#define DORVANI_RECORD(T)                                  \
    void HandlePacket(const T&) override {                 \
        log->emplace_back(group, static_cast<int>(T::Id)); \
    }

struct LoginRecorder : IChannelLoginHandler {
    std::vector<Delivery>* log = nullptr;
    std::string group = "login";
    DORVANI_RECORD(SC_LOGIN_RES)
    DORVANI_RECORD(SC_MEMBER_REGIST_RES)
    DORVANI_RECORD(SC_CONNECTACCOUNT_RES)
};
struct ProfileRecorder : IChannelProfileHandler {
    std::vector<Delivery>* log = nullptr;
    std::string group = "profile";
    DORVANI_RECORD(SC_MEMBER_EDIT_RES)
};
// The money message also goes to room and match, and the rejoin message also to room. The id is
// the same in each delivery, so only the group string tells them apart.
struct UserRecorder : IChannelUserHandler {
    std::vector<Delivery>* log = nullptr;
    std::string group = "user";
    DORVANI_RECORD(SC_USER_GAME_INFO)
    DORVANI_RECORD(SC_USER_MONEY_INFO)
    DORVANI_RECORD(SC_ROOM_REJOIN_INFO)
};
struct RoomRecorder : IChannelRoomHandler {
    std::vector<Delivery>* log = nullptr;
    std::string group = "room";
    DORVANI_RECORD(SC_ROOM_MAKE_RES)
    DORVANI_RECORD(SC_ROOM_JOIN_RES)
    DORVANI_RECORD(SC_ROOM_MATCH_RES)
    DORVANI_RECORD(SC_ROOM_MATCH_EXIT_RES)
    DORVANI_RECORD(SC_ROOM_GAME_START_ERR)
    DORVANI_RECORD(SC_ROOM_INFO_SND)
    DORVANI_RECORD(SC_ROOM_GAME_START)
    DORVANI_RECORD(SC_ROOM_PLAY_INFO)
    DORVANI_RECORD(SC_USER_MONEY_INFO)
    DORVANI_RECORD(SC_ROOM_REJOIN_INFO)
};
struct MatchRecorder : IChannelMatchHandler {
    std::vector<Delivery>* log = nullptr;
    std::string group = "match";
    DORVANI_RECORD(SC_GAME_TURN_DICE_READY)
    DORVANI_RECORD(SC_GAME_DICE_RESULT)
    DORVANI_RECORD(SC_GAME_SELECT_MARKER)
    DORVANI_RECORD(SC_GAME_SELECT_MARKER_ERR)
    DORVANI_RECORD(SC_GAME_MARKER_MOVE)
    DORVANI_RECORD(SC_GAME_WAIT_POINT_DEC)
    DORVANI_RECORD(SC_GAME_TURN_FINISH)
    DORVANI_RECORD(SC_GAME_PLAYER_GIVEUP)
    DORVANI_RECORD(SC_GAME_PLAYER_FINISH)
    DORVANI_RECORD(SC_GAME_OVER)
    DORVANI_RECORD(SC_GAME_DICE_AUTO_ROLL)
    DORVANI_RECORD(SC_ROOM_CHAT)
    DORVANI_RECORD(SC_PLAY_COM_END_RES)
    DORVANI_RECORD(SC_USER_MONEY_INFO)
};
struct BuddyRecorder : IChannelBuddyHandler {
    std::vector<Delivery>* log = nullptr;
    std::string group = "buddy";
    DORVANI_RECORD(SC_BUDDIES_LIST_INFO)
    DORVANI_RECORD(SC_BUDDIES_LIST_DONE)
    DORVANI_RECORD(SC_BUDDIES_REGIST_RES)
    DORVANI_RECORD(SC_BUDDIES_ACCEPT_RES)
    DORVANI_RECORD(SC_BUDDIES_DELETE_RES)
    DORVANI_RECORD(SC_BUDDY_INVITE_SND)
};
struct RewardRecorder : IChannelRewardHandler {
    std::vector<Delivery>* log = nullptr;
    std::string group = "reward";
    DORVANI_RECORD(SC_LOBBY_ENTER_RES)
    DORVANI_RECORD(SC_DAILY_BONUS_RES)
    DORVANI_RECORD(SC_ADS_REWARD_RES)
    DORVANI_RECORD(SC_SPIN_RES)
};
#undef DORVANI_RECORD

class ChannelReceiverTest : public testing::Test, public ChannelFixture {
protected:
    ChannelReceiverTest() {
        // All recorders write to one log, and the pointers are set before the first AddHandler, so
        // no delivery can meet a null log.
        login.log = profile.log = user.log = room.log = match.log = buddy.log = reward.log = &log;
        receiver->AddHandler(&login);
        receiver->AddHandler(&profile);
        receiver->AddHandler(&user);
        receiver->AddHandler(&room);
        receiver->AddHandler(&match);
        receiver->AddHandler(&buddy);
        receiver->AddHandler(&reward);
    }
    // The recorders die with this class, while the receiver lives in the base's runtime and is
    // destroyed later. They are taken out here, while both still exist.
    ~ChannelReceiverTest() override {
        receiver->RemoveHandler(&login);
        receiver->RemoveHandler(&profile);
        receiver->RemoveHandler(&user);
        receiver->RemoveHandler(&room);
        receiver->RemoveHandler(&match);
        receiver->RemoveHandler(&buddy);
        receiver->RemoveHandler(&reward);
    }

    std::vector<Delivery> log;
    LoginRecorder login;
    ProfileRecorder profile;
    UserRecorder user;
    RoomRecorder room;
    MatchRecorder match;
    BuddyRecorder buddy;
    RewardRecorder reward;
};

// Which component group each server message reaches; the key answer and the messages without
// effect reach none.
const std::map<int, std::set<std::string>> Routes = {
    {24, {}},
    {77, {}},
    {101, {}},
    {104, {"login"}},
    {105, {"login"}},
    {106, {"profile"}},
    {108, {"user"}},
    {109, {"user", "room", "match"}},
    {110, {"room"}},
    {111, {"room"}},
    {112, {"room"}},
    {113, {"room"}},
    {115, {"room"}},
    {120, {"room"}},
    {121, {"room"}},
    {200, {"match"}},
    {201, {"match"}},
    {202, {"match"}},
    {203, {"match"}},
    {204, {"match"}},
    {205, {"match"}},
    {206, {"match"}},
    {210, {"match"}},
    {220, {"match"}},
    {221, {"match"}},
    {222, {"match"}},
    {230, {"user", "room"}},
    {231, {"room"}},
    {240, {"match"}},
    {300, {}},
    {301, {"match"}},
    {400, {"buddy"}},
    {401, {"buddy"}},
    {402, {"buddy"}},
    {403, {"buddy"}},
    {404, {"buddy"}},
    {410, {}},
    {411, {"buddy"}},
    {500, {"reward"}},
    {501, {"reward"}},
    {502, {"reward"}},
    {510, {"reward"}},
    {690, {"login"}},
};

TEST_F(ChannelReceiverTest, EveryServerMessageReachesTheGroupsThatActOnIt) {
    ASSERT_TRUE(SignIn());
    // Only deliveries after the sign-in count.
    log.clear();
    std::size_t sent = 0;
    // The fold runs the inner lambda once for each alternative of S2CMessage, in order, so a
    // message added to the variant is sent here without a change to the test.
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        (
            [&] {
                using T = std::variant_alternative_t<I, S2CMessage>;
                // A key answer sets the connection's key, so a default one in the middle could
                // upset the messages after it. It is left out and made up for by the + 1 below.
                if constexpr (T::Id != S2C::SC_ENCRYPT_KEY_RES) {
                    server.Send(T{});
                    ++sent;
                }
            }(),
            ...);
    }
    (std::make_index_sequence<std::variant_size_v<S2CMessage>>{});
    // Every message needs its row in Routes, also one that reaches nobody: 42 sent and the key
    // answer make the 43 rows.
    ASSERT_EQ(sent + 1, Routes.size());
    // Adds up the deliveries, not the messages: 38 ids reach at least one group, 109 reaches two
    // more and 230 one more, which makes 41.
    std::size_t expected = 0;
    for (const auto& [id, groups] : Routes) expected += groups.size();
    ASSERT_TRUE(StepUntil([&] { return log.size() >= expected; }));
    // The wait ends at the expected count; these frames let a surplus delivery show up too.
    Step(3);

    std::map<int, std::set<std::string>> got;
    // Indexing creates an empty set for each id, so messages that reach no group compare equal to
    // their empty rows.
    for (const auto& [id, groups] : Routes) got[id];
    // A set would swallow a repeated delivery, so the result of each insert is checked.
    for (const auto& [group, id] : log)
        EXPECT_TRUE(got[id].insert(group).second) << id << " twice to " << group;
    // Row 101 takes no part in the comparison and leaves both maps, so that their keys still
    // match.
    got.erase(101);
    auto want = Routes;
    want.erase(101);
    EXPECT_EQ(got, want);
    // The connection would have closed if one of the default bodies had not parsed to exactly its
    // packet.
    EXPECT_FALSE(Channel()->IsClosed());
}

// An answer that no component takes hides the overlay of its request; others leave both alone.
enum class Hidden { None, Small, Large };

struct OverlayCase {
    // Becomes part of the test's name, so it has to be unique and made of letters, digits and
    // underscores.
    const char* name;
    std::function<void(nettest::ChannelTestServer&)> send;
    Hidden hidden;
};

// Hides the message type behind one function signature, so that cases for different messages fit
// in one table.
template <class T>
std::function<void(nettest::ChannelTestServer&)> Sends() {
    return [](nettest::ChannelTestServer& server) { server.Send(T{}); };
}

class UntakenAnswer : public testing::TestWithParam<OverlayCase>, public ChannelFixture {};

TEST_P(UntakenAnswer, HidesTheOverlayOfItsRequest) {
    ASSERT_TRUE(SignIn());
    // Both overlays go up, so the test sees the right one disappear and the other one stay.
    handler->UI().ShowLoadingSmall();
    handler->UI().ShowLoading();
    GetParam().send(server);
    SC_CLIENT_ALIVE_RET marker;  // handled after the message under test
    server.Send(marker);
    const Hidden hidden = GetParam().hidden;
    if (hidden != Hidden::None) {
        // Either overlay ends the wait, so hiding the wrong one fails the checks below at once
        // instead of running out of frames.
        ASSERT_TRUE(StepUntil([&] { return !SmallLoadingShown() || !LoadingShown(); }));
    } else {
        // There is no event to wait for when nothing should change, so a fixed number of frames
        // gives a wrong hide time to happen.
        Step(20);
    }
    // For Small this expects false and the next line true; for None both overlays must still be
    // up.
    EXPECT_EQ(SmallLoadingShown(), hidden != Hidden::Small);
    EXPECT_EQ(LoadingShown(), hidden != Hidden::Large);
    EXPECT_FALSE(Channel()->IsClosed());
}

INSTANTIATE_TEST_SUITE_P(
    Routes, UntakenAnswer,
    testing::Values(OverlayCase{"Login", Sends<SC_LOGIN_RES>(), Hidden::Small},
                    OverlayCase{"MemberRegist", Sends<SC_MEMBER_REGIST_RES>(), Hidden::Large},
                    OverlayCase{"MemberEdit", Sends<SC_MEMBER_EDIT_RES>(), Hidden::Large},
                    OverlayCase{"ConnectAccount", Sends<SC_CONNECTACCOUNT_RES>(), Hidden::Large},
                    OverlayCase{"RoomGameStart", Sends<SC_ROOM_GAME_START>(), Hidden::Small},
                    OverlayCase{"BuddiesListDone", Sends<SC_BUDDIES_LIST_DONE>(), Hidden::Small},
                    OverlayCase{"Spin", Sends<SC_SPIN_RES>(), Hidden::Small},
                    OverlayCase{"RoomReportIsNoAnswer", Sends<SC_ROOM_INFO_SND>(), Hidden::None},
                    OverlayCase{"MoneyIsNoAnswer", Sends<SC_USER_MONEY_INFO>(), Hidden::None},
                    OverlayCase{"InviteResultIsOnlyLogged", Sends<SC_BUDDY_INVITE_RES>(), Hidden::None}),
    [](const auto& info) { return std::string(info.param.name); });

// The same message hides the small overlay in the RoomGameStart case, where nobody takes it. Here
// the room recorder takes it and does nothing to the overlay, so it has to stay.
TEST_F(ChannelReceiverTest, AnAnswerAComponentTakesLeavesTheOverlayToIt) {
    ASSERT_TRUE(SignIn());
    handler->UI().ShowLoadingSmall();
    server.Send(SC_ROOM_GAME_START{});
    ASSERT_TRUE(StepUntil([&] { return !log.empty(); }));
    EXPECT_TRUE(SmallLoadingShown());
}

}  // namespace
