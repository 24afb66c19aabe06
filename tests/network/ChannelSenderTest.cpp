/*
 * Calls the sender's operations and checks what reaches the loopback server: packet id, body,
 * length and packet number, and which overlay or error box the user sees. A table of requests runs
 * through one parameterised test, and single tests cover the order of the hooks, sending by type,
 * connects that fail or time out, and missing sources. What the sender is not given as an argument
 * it takes from its m_sources callbacks, which must be set before the request is made. The server
 * hands out packets in the order of arrival, so the key request and the login request have to be
 * read before the request under test.
 */
#include "network/Channel_Sender.h"

#include <gtest/gtest.h>

#include "ChannelFixture.h"
#include "runtime/services/MemoryResources.h"
#include "shell/LocalizeManager.h"

using nettest::ChannelFixture;

namespace {

enum class Overlay { None, Small, Large };

// Writes only the body, without header or scrambling, through the message's own Write. A case
// built this way checks the values the sender fills in; the cases with literal bytes check the
// layout on the wire as well.
template <class T>
std::vector<std::uint8_t> Body(const T& msg) {
    std::vector<std::uint8_t> out;
    XBinaryWriter bw(out);
    msg.Write(bw);
    return out;
}

// Fills a message inside an expression, as the case table needs. T is named by the caller and F is
// deduced.
template <class T, class F>
T Make(F fill) {
    T msg;
    fill(msg);
    return msg;
}

// Input for both member requests. The registration is expected to carry the nickname, while the
// edit's expected body sets none.
USER_BASIC_INFO EditInfo() {
    USER_BASIC_INFO info;
    info.iUid = 99;  // not sent: the request takes the signed-in account's id
    info.szNickname = "Mira";
    info.szNationCode = "KR";
    info.szPicUrl = "http://pic";
    info.bAvatarIcon = 4;
    return info;
}

struct RequestCase {
    const char* name;
    std::function<void(Channel_Sender&)> send;
    C2S id;
    // The body as it reads after the server has unscrambled it, without the header.
    std::vector<std::uint8_t> body;
    Overlay overlay;
};

class SenderOperation : public testing::TestWithParam<RequestCase>, public ChannelFixture {
protected:
    SenderOperation() {
        // Differs from the 99 in EditInfo, so the edit request shows which of the two ids it took.
        sender->m_sources.userUid = [] { return 4242; };
        // Four different values, so that a swapped or wrong field changes the bytes. Making a room
        // sends 2, 4 and 3 and leaves out the 1; matching sends all four in this order.
        sender->m_sources.roomRequest = [] { return ChannelSenderSources::RoomRequest{2, 4, 1, 3}; };
    }
};

TEST_P(SenderOperation, SendsItsBodyScrambledAndShowsItsOverlay) {
    const RequestCase& c = GetParam();
    // The login request is kept because its packet number is the base for the check below.
    auto login = SignIn();
    ASSERT_TRUE(login);
    c.send(*sender);
    // No frame runs between the call and this read, so the request must have been written to the
    // socket within the call.
    auto got = server.ReadPacket();
    ASSERT_TRUE(got);
    EXPECT_EQ(got->header.pktId, static_cast<int>(c.id));
    EXPECT_EQ(got->body, c.body);
    // The length covers header and body: with the 14 byte header, a room join with its 4 byte
    // number has length 18.
    EXPECT_EQ(got->header.len, HEADER::SIZE + c.body.size());
    // The key request had number 1 and the login request 2, so this one carries 3. A gap would
    // mean that the operation sent something else as well.
    EXPECT_EQ(got->header.packetNumbering, login->header.packetNumbering + 1);
    EXPECT_EQ(SmallLoadingShown(), c.overlay == Overlay::Small);
    EXPECT_EQ(LoadingShown(), c.overlay == Overlay::Large);
    EXPECT_FALSE(BoxShown());
}

// Numbers travel with the low byte first: 123456 is 0x0001E240 and becomes 40 E2 01 00, 513
// becomes 1 2 0 0, and -5 becomes FB FF FF FF. A chat message is one byte of type, four of target
// and two of contents, so type 1, target 77, contents 3 gives 1, 77 0 0 0, 3 0. The names become
// test names and must stay unique.
INSTANTIATE_TEST_SUITE_P(
    EveryRequest, SenderOperation,
    testing::Values(
        RequestCase{"MemberRegist", [](Channel_Sender& s) { s.MEMBER_REGIST_REQ(EditInfo()); },
                    C2S::CS_MEMBER_REGIST_REQ, Body(Make<CS_MEMBER_REGIST_REQ>([](auto& m) {
                        // Platform type and platform id are not in EditInfo; they come from the
                        // two sources that ChannelFixture sets.
                        m.bFlatformType = 3, m.szPlatformId = "abc", m.szNickname = "Mira";
                        m.szNationCode = "KR", m.szPicImgUrl = "http://pic", m.bAvatarIcon = 4;
                    })),
                    Overlay::Large},
        RequestCase{"MemberEdit", [](Channel_Sender& s) { s.MEMBER_EDIT_REQ(EditInfo()); },
                    C2S::CS_MEMBER_EDIT_REQ, Body(Make<CS_MEMBER_EDIT_REQ>([](auto& m) {
                        // The id is the one from the userUid source, not the one in the info that
                        // was passed in.
                        m.iUid = 4242, m.szNationCode = "KR", m.szPicImgUrl = "http://pic", m.bAvatarIcon = 4;
                    })),
                    Overlay::Large},
        RequestCase{"BuddyIdRegist",
                    [](Channel_Sender& s) { s.CS_MY_BUDDY_ID_REGIST(2, "fb-7", "http://me"); },
                    C2S::CS_MY_BUDDY_ID_REGIST, Body(Make<CS_MY_BUDDY_ID_REGIST>([](auto& m) {
                        m.byPlatformType = 2, m.szPlatformId = "fb-7", m.szPicImgUrl = "http://me";
                    })),
                    Overlay::None},
        RequestCase{"RoomMakeCarriesTheColourThird", [](Channel_Sender& s) { s.CS_ROOM_MAKE_REQ(); },
                    C2S::CS_ROOM_MAKE_REQ, std::vector<std::uint8_t>{2, 0, 0, 0, 4, 3}, Overlay::Small},
        RequestCase{"RoomJoin", [](Channel_Sender& s) { s.CS_ROOM_JOIN_REQ(123456); }, C2S::CS_ROOM_JOIN_REQ,
                    std::vector<std::uint8_t>{0x40, 0xE2, 0x01, 0x00}, Overlay::Small},
        RequestCase{"RoomMatchCarriesTheColourFourth", [](Channel_Sender& s) { s.ROOM_MATCH_REQ(); },
                    C2S::CS_ROOM_MATCH_REQ, std::vector<std::uint8_t>{2, 0, 0, 0, 4, 1, 3}, Overlay::Small},
        RequestCase{"RoomExit",
                    [](Channel_Sender& s) { s.ROOM_MATCH_EXIT(); },
                    C2S::CS_ROOM_EXIT_REQ,
                    {},
                    Overlay::Small},
        RequestCase{"RoomGameStart",
                    [](Channel_Sender& s) { s.CS_ROOM_GAME_START_REQ(); },
                    C2S::CS_ROOM_GAME_START_REQ,
                    {},
                    Overlay::Small},
        RequestCase{"GameLoadFin",
                    [](Channel_Sender& s) { s.GAME_LOAD_FIN(); },
                    C2S::CS_GAME_LOAD_FIN,
                    {},
                    Overlay::None},
        RequestCase{"GaugeAction",
                    [](Channel_Sender& s) { s.GAME_GAUGE_ACTION(15); },
                    C2S::CS_GAME_GAUGE_ACTION,
                    {15},
                    Overlay::None},
        RequestCase{"DiceRollBoughtFace",
                    [](Channel_Sender& s) { s.GAME_DICE_ROLL(106); },
                    C2S::CS_GAME_DICE_ROLL,
                    {106},
                    Overlay::None},
        RequestCase{"SelectMarker",
                    [](Channel_Sender& s) { s.GAME_SELECT_MARKER(23); },
                    C2S::CS_GAME_SELECT_MARKER,
                    {23},
                    Overlay::None},
        RequestCase{"TurnNext", [](Channel_Sender& s) { s.GAME_TURN_NEXT(2, -5); }, C2S::CS_GAME_TURN_NEXT,
                    std::vector<std::uint8_t>{2, 0xFB, 0xFF, 0xFF, 0xFF}, Overlay::None},
        RequestCase{"AutoRoll",
                    [](Channel_Sender& s) { s.GAME_DICE_AUTO_ROLL(1); },
                    C2S::CS_GAME_DICE_AUTO_ROLL,
                    {1},
                    Overlay::None},
        RequestCase{"PlayInfoAll",
                    [](Channel_Sender& s) { s.ROOM_PLAY_INFO_ALL(); },
                    C2S::CS_ROOM_PLAY_INFO_ALL_REQ,
                    {},
                    Overlay::None},
        RequestCase{"QuickChatHasNoTarget", [](Channel_Sender& s) { s.ROOM_CHAT(0, 0, 7); },
                    C2S::CS_ROOM_CHAT_REQ, std::vector<std::uint8_t>{0, 0, 0, 0, 0, 7, 0}, Overlay::None},
        RequestCase{"Emoticon", [](Channel_Sender& s) { s.ROOM_CHAT(1, 77, 3); }, C2S::CS_ROOM_CHAT_REQ,
                    std::vector<std::uint8_t>{1, 77, 0, 0, 0, 3, 0}, Overlay::None},
        RequestCase{"PlayComStart",
                    [](Channel_Sender& s) { s.PLAY_COM_START(); },
                    C2S::CS_PLAY_COM_START_REQ,
                    {},
                    Overlay::None},
        RequestCase{"PlayComEnd",
                    [](Channel_Sender& s) { s.PLAY_COM_END(4, 2); },
                    C2S::CS_PLAY_COM_END_REQ,
                    {4, 2},
                    Overlay::None},
        RequestCase{"BuddiesList",
                    [](Channel_Sender& s) { s.BUDDIES_LIST_REQ(); },
                    C2S::CS_BUDDIES_LIST_REQ,
                    {},
                    Overlay::Small},
        RequestCase{"BuddiesRegist", [](Channel_Sender& s) { s.BUDDIES_REGIST_REQ(513); },
                    C2S::CS_BUDDIES_REGIST_REQ, std::vector<std::uint8_t>{1, 2, 0, 0}, Overlay::Small},
        RequestCase{"BuddiesAccept", [](Channel_Sender& s) { s.BUDDIES_ACCEPT_REQ(513, 0); },
                    C2S::CS_BUDDIES_ACCEPT_REQ, std::vector<std::uint8_t>{1, 2, 0, 0, 0}, Overlay::Small},
        RequestCase{"BuddiesDelete", [](Channel_Sender& s) { s.BUDDIES_DELETE_REQ(513); },
                    C2S::CS_BUDDIES_DELETE_REQ, std::vector<std::uint8_t>{1, 2, 0, 0}, Overlay::Small},
        RequestCase{"BuddyInvite", [](Channel_Sender& s) { s.CS_BUDDY_INVITE_REQ(0, 2, "fb-9"); },
                    C2S::CS_BUDDY_INVITE_REQ, Body(Make<CS_BUDDY_INVITE_REQ>([](auto& m) {
                        // The call's first argument, 0, is not set here, so the expected body
                        // relies on the message's default to match it.
                        m.byPlatformType = 2, m.szPlatformId = "fb-9";
                    })),
                    Overlay::None},
        RequestCase{"LobbyEnter",
                    [](Channel_Sender& s) { s.LOBBY_ENTER_REQ(); },
                    C2S::CS_LOBBY_ENTER_REQ,
                    {},
                    Overlay::Small},
        RequestCase{"DailyBonus",
                    [](Channel_Sender& s) { s.DAILY_BONUS_REQ(1); },
                    C2S::CS_DAILY_BONUS_REQ,
                    {1},
                    Overlay::Small},
        RequestCase{"AdsReward",
                    [](Channel_Sender& s) { s.ADS_REWARD_REQ(1); },
                    C2S::CS_ADS_REWARD_REQ,
                    {1},
                    Overlay::Small},
        RequestCase{"Spin", [](Channel_Sender& s) { s.SPIN_REQ(2); }, C2S::CS_SPIN_REQ, {2}, Overlay::Small},
        RequestCase{"ConnectAccount", [](Channel_Sender& s) { s.CONNECTACCOUNT_REQ(4, "g-1"); },
                    C2S::CS_CONNECTACCOUNT_REQ, Body(Make<CS_CONNECTACCOUNT_REQ>([](auto& m) {
                        m.byPlatformType = 4, m.strPlatformId = "g-1";
                    })),
                    Overlay::Large}),
    [](const auto& info) { return std::string(info.param.name); });

class SenderTest : public testing::Test, public ChannelFixture {};

// Each hook notes how many packet numbers have been used since the start, which shows whether it
// ran before or after its own packet. The turn request uses the first number, so its hook sees 1.
// The play info hook also sees 1, because its request has not taken the second number yet; run
// after the send it would see 2.
TEST_F(SenderTest, TurnNextUnlocksTheEventQueueAfterSendingAndPlayInfoLocksItBefore) {
    ASSERT_TRUE(SignIn());
    std::vector<std::string> order;
    const int before = handler->PacketNumbering();
    // Both hooks hold references to locals of this test, so the two requests must be sent before
    // it returns.
    sender->m_sources.afterTurnNextSent = [&] {
        order.push_back("unlock after " + std::to_string(handler->PacketNumbering() - before));
    };
    sender->m_sources.beforeRoomPlayInfoAll = [&] {
        order.push_back("drop before " + std::to_string(handler->PacketNumbering() - before));
    };
    sender->GAME_TURN_NEXT(1, 42);
    sender->ROOM_PLAY_INFO_ALL();
    EXPECT_EQ(order, (std::vector<std::string>{"unlock after 1", "drop before 1"}));
}

TEST_F(SenderTest, AMessageSentByItsTypeTravelsUnderItsOwnIdWithTheNextNumber) {
    auto login = SignIn();
    ASSERT_TRUE(login);
    CS_ROOM_CHAT chat;  // its id is CS_ROOM_CHAT_REQ, not a name-alike
    chat.byChatType = 1;
    chat.iTargetUid = 77;
    chat.sChatContents = 3;
    // The type alone picks the id. The operations add the overlay, so a plain Send shows none, as
    // checked at the end.
    sender->Send(chat);
    auto got = server.ReadPacket();
    ASSERT_TRUE(got);
    EXPECT_EQ(got->header.pktId, static_cast<int>(C2S::CS_ROOM_CHAT_REQ));
    EXPECT_EQ(got->header.packetNumbering, login->header.packetNumbering + 1);
    EXPECT_EQ(got->As<CS_ROOM_CHAT>(), chat);
    EXPECT_FALSE(SmallLoadingShown());
}

TEST_F(SenderTest, ConnectFailureShowsTheSocketErrorBoxAndHidesTheOverlays) {
    // The entry is read when the connect starts, so changing the port after the fixture's
    // Initialize still takes effect.
    handler->ConnectServerInfo.list_channelinfo[0].port = nettest::UnusedLoopbackPort();
    // Both overlays are put up first; otherwise the checks that they are hidden would pass without
    // anything having been done.
    handler->UI().ShowLoadingSmall();
    handler->UI().ShowLoading();
    sender->ConnectChannel_REQ();
    ASSERT_TRUE(StepUntil([&] { return BoxShown(); }));
    // The "ERROR" box of the refused connect is replaced at once.
    EXPECT_EQ(BoxTitle(), "Error");
    EXPECT_EQ(BoxMessage(), "Server_Socket_Error");
    EXPECT_FALSE(LoadingShown());
    EXPECT_FALSE(SmallLoadingShown());
    EXPECT_FALSE(Channel()->IsConnected());
}

TEST_F(SenderTest, ErrorBoxesShowTheLocalisedTexts) {
    // Added before the component, so the table is already there whenever the component loads it.
    // Without a LocalizeManager the box shows the keys themselves, as the test above expects.
    doubles.resources->Add("Table/Localize/Localize_EN.json",
                           R"({"Error": "Oops", "Server_Socket_Error": "No server today"})");
    rt::GameObject* texts = runtime.CreateObject("Localize");
    texts->AddComponent<LocalizeManager>();
    handler->ConnectServerInfo.list_channelinfo[0].port = nettest::UnusedLoopbackPort();
    sender->ConnectChannel_REQ();
    ASSERT_TRUE(StepUntil([&] { return BoxShown(); }));
    EXPECT_EQ(BoxTitle(), "Oops");
    EXPECT_EQ(BoxMessage(), "No server today");
}

TEST_F(SenderTest, ConnectTimeOutLetsTheFramesRunAndThenShowsTheSocketErrorBox) {
    // A listener whose accept queue is full never completes another handshake.
    nettest::LoopbackListener full(AF_INET, 0);
    ASSERT_TRUE(full.Valid());
    // The result is never read, but it has to live until the end of the test: once these
    // connections closed, the queue could take the client's handshake.
    auto fillers = nettest::FillAcceptQueue(full);
    handler->ConnectServerInfo.list_channelinfo[0].port = full.Port();
    // Short enough for a test, yet long against a frame of about a millisecond: some 300 frames
    // fit in, well above the 30 asked for below and below StepUntil's limit of 2000.
    sender->m_connectTimeout = std::chrono::milliseconds(300);
    handler->UI().ShowLoadingSmall();  // the sign-in routine's overlay
    sender->ConnectChannel_REQ();
    // The request returns while the connect is still under way; the frames that follow have to
    // finish it.
    EXPECT_TRUE(Channel()->IsConnecting());
    int frames = 0;
    // Also stops when the overlay disappears without a box. The message check below then fails, so
    // an overlay hidden too early is noticed.
    ASSERT_TRUE(StepUntil([&] {
        ++frames;
        // Until the time-out the overlay stays up and is drawn frame after frame.
        return BoxShown() || !SmallLoadingShown();
    }));
    EXPECT_EQ(BoxMessage(), "Server_Socket_Error");
    EXPECT_FALSE(Channel()->IsConnected());
    // Each frame waited about a millisecond: a frame that blocked for the time-out would leave
    // only a handful.
    EXPECT_GT(frames, 30);
}

TEST_F(SenderTest, NoServerEntryForTheSelectedTypeMeansNoConnection) {
    // The fixture's only entry has another server type, so the lookup finds nothing.
    handler->ConnectServerInfo.m_selectServerType = SERVERTYPE::Live;
    sender->ConnectChannel_REQ();
    // Asserted without a frame in between: with no server to try, the box must be up when the call
    // returns.
    ASSERT_TRUE(BoxShown());
    EXPECT_EQ(BoxMessage(), "Server_Socket_Error");
    // A short wait for a connection that must not come.
    EXPECT_FALSE(server.Peer().Accept(50));
}

TEST_F(SenderTest, MissingSourcesSendZerosRatherThanFail) {
    // Empties every callback. Calling an empty std::function throws, so the sender has to test
    // each one before using it.
    sender->m_sources = {};
    // The client's packet version comes from this record; without it the key request carries 0.
    config->mLocalData.reset();
    // Connects step by step instead of through SignIn, which reads the key request and throws it
    // away.
    ASSERT_TRUE(Connect());
    auto key = server.ReadPacket();
    ASSERT_TRUE(key);
    EXPECT_EQ(key->As<CS_ENCRYPT_KEY_REQ>()->iClientPacketVersion, 0);
    SC_ENCRYPT_KEY_RES answer;
    answer.iEncryptKey = nettest::TestKey;
    // Goes out before the server takes over the key, because the client can read only unscrambled
    // packets until this answer arrives.
    server.Send(answer);
    server.privateKey = nettest::TestKey;
    ASSERT_TRUE(StepUntil([&] { return Channel()->GetPrivateKey() != 0; }));
    auto login = server.ReadPacket();
    ASSERT_TRUE(login);
    // The platformUserId source is gone, so the id is sent as an empty string and the sign-in
    // still gets this far.
    EXPECT_EQ(login->As<CS_LOGIN_REQ>()->szFlatformId, "");
}

}  // namespace
