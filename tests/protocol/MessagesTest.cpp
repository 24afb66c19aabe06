/*
 * Pins the byte layout of the messages between client and server. Hand-written byte lists are
 * compared with what Write produces and then parsed back through the registry, which catches a
 * swapped order that a round trip alone would pass. Random contents from MessageFiller then go
 * through each type of the two message variants, along with shortened and lengthened bodies that
 * must be refused. Tables of default sizes and of ids are held against the variants and
 * registries, so adding or removing a message type means changing those tables too.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include "MessageFiller.h"
#include "protocol/C2SMessages.h"
#include "protocol/S2CMessages.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Gives the body alone, without the packet header. The visit picks the concrete type held by the
// variant, so one helper serves requests and server messages.
template <class Variant>
Bytes BodyOf(const Variant& message) {
    Bytes out;
    XBinaryWriter bw(out);
    std::visit([&](const auto& m) { m.Write(bw); }, message);
    EXPECT_TRUE(bw.Ok());
    return out;
}

// Builds a message from its defaults and lets the caller set only the fields that matter. Fields
// left out still appear in the expected bytes, with their default values.
template <class T, class F>
T Make(F&& fill) {
    T m;
    fill(m);
    return m;
}

USER_BASIC_INFO Account() {
    USER_BASIC_INFO a;
    // Four different bytes, so a wrong byte order shows at once: on the wire they read 0D 0C 0B
    // 0A.
    a.iUid = 0x0A0B0C0D;
    a.szNickname = "A";
    a.szNationCode = "KR";
    a.szPicUrl = "";
    a.bAvatarIcon = 3;
    a.iLevel = 12;
    a.iGameMoney = 1000;
    a.iCash = -1;
    return a;
}

// Numbers are little-endian. A text is a 2-byte length, its UTF-16 bytes and a 2-byte zero: "A" is
// 2 0, 41 0, 0 0, and the empty address is four zeros. The level takes two bytes (12 0), the money
// 1000 is E8 03 0 0, and the cash of -1 is four FF. Together that makes 33 bytes.
const Bytes AccountBytes = {0x0D, 0x0C, 0x0B, 0x0A, 2, 0, 0x41, 0, 0,    0,    4, 0, 0x4B, 0,    0x52, 0,   0,
                            0,    0,    0,    0,    0, 3, 12,   0, 0xE8, 0x03, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF};

template <class Variant>
struct LayoutCase {
    // Used as the gtest parameter name, so it must be unique within its suite and hold only
    // letters, digits and underscores.
    const char* name;
    Variant message;
    Bytes body;
};

// Checks both directions separately. If Write and the parser shared the same mistake, the parse
// would still succeed, but the comparison with the literal bytes would fail.
template <class Variant, class Registry>
void CheckLayout(const LayoutCase<Variant>& c) {
    EXPECT_EQ(BodyOf(c.message), c.body);
    std::optional<Variant> back;
    // An ASSERT, because the next line reads the optional, which is filled only when parsing
    // succeeds.
    ASSERT_EQ(Registry::Parse(static_cast<int>(MessageId(c.message)), c.body, back), PacketStatus::Ok);
    EXPECT_EQ(*back, c.message);
}

class RequestLayout : public testing::TestWithParam<LayoutCase<C2SMessage>> {};
TEST_P(RequestLayout, WritesExactlyTheseBytesAndReadsThemBack) {
    CheckLayout<C2SMessage, C2SRegistry>(GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Requests, RequestLayout,
    testing::Values(
        LayoutCase<C2SMessage>{"BuddiesListIsEmpty", CS_BUDDIES_LIST_REQ{}, {}},
        LayoutCase<C2SMessage>{
            "RoomJoin", Make<CS_ROOM_JOIN_REQ>([](auto& m) { m.iRoomNumber = 0x01020304; }), {4, 3, 2, 1}},
        LayoutCase<C2SMessage>{"LoginWithAbc",
                               Make<CS_LOGIN_REQ>([](auto& m) {
                                   m.bFlatformType = 2;
                                   // The length counts bytes, not characters, and leaves out the
                                   // closing zero: three characters give 6 0, followed by 61 0 62
                                   // 0 63 0 and then 0 0.
                                   m.szFlatformId = "abc";
                               }),
                               {2, 6, 0, 0x61, 0, 0x62, 0, 0x63, 0, 0, 0}},
        LayoutCase<C2SMessage>{"RoomMakeColourThird",
                               Make<CS_ROOM_MAKE_REQ>([](auto& m) {
                                   m.iBetMoney = 3;
                                   m.byMaxPlayer = 4;
                                   // The colour is the last of three fields here and the last of
                                   // four in the next case, where byGameMode comes before it. Both
                                   // are single bytes, so only the literal bytes would reveal a
                                   // swap.
                                   m.byMyColor = 5;
                               }),
                               {3, 0, 0, 0, 4, 5}},
        LayoutCase<C2SMessage>{"RoomMatchColourFourth",
                               Make<CS_ROOM_MATCH_REQ>([](auto& m) {
                                   m.iBetIndex = 2;
                                   m.byMaxPlayer = 6;
                                   m.byGameMode = 1;
                                   m.byMyColor = 5;
                               }),
                               {2, 0, 0, 0, 6, 1, 5}},
        LayoutCase<C2SMessage>{"QuickChatTargetsNobody",
                               Make<CS_ROOM_CHAT>([](auto& m) {
                                   m.byChatType = 0;
                                   m.iTargetUid = 0;
                                   // Two bytes wide after a 1-byte type and a 4-byte target, which
                                   // makes a body of seven bytes.
                                   m.sChatContents = 7;
                               }),
                               {0, 0, 0, 0, 0, 7, 0}},
        LayoutCase<C2SMessage>{"TurnNext",
                               Make<CS_GAME_TURN_NEXT>([](auto& m) {
                                   m.byPlayerOrder = 3;
                                   // Negative numbers travel as two's complement, low byte first:
                                   // -2 is FE FF FF FF.
                                   m.iCheckCode = -2;
                               }),
                               {3, 0xFE, 0xFF, 0xFF, 0xFF}},
        LayoutCase<C2SMessage>{
            "MemberRegist",
            Make<CS_MEMBER_REGIST_REQ>([](auto& m) {
                m.bFlatformType = 1;
                m.szPlatformId = "p";
                // An empty text is not left out: it still takes four zero bytes, two for the
                // length and two for the end. The body is 1 + 6 + 4 + 8 + 4 + 1 = 24 bytes.
                m.szNickname = "";
                m.szNationCode = "US";
                m.szPicImgUrl = "";
                m.bAvatarIcon = 9;
            }),
            {1, 2, 0, 0x70, 0, 0, 0, 0, 0, 0, 0, 4, 0, 0x55, 0, 0x53, 0, 0, 0, 0, 0, 0, 0, 9}},
        LayoutCase<C2SMessage>{"BuddyInvite",
                               Make<CS_BUDDY_INVITE_REQ>([](auto& m) { m.iTargetUid = 77; }),
                               {77, 0, 0, 0, 0, 0, 0, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// Lets an expected body be put together from named pieces, such as the account bytes between a
// result code and the trailing fields.
Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

class ServerLayout : public testing::TestWithParam<LayoutCase<S2CMessage>> {};
TEST_P(ServerLayout, WritesExactlyTheseBytesAndReadsThemBack) {
    CheckLayout<S2CMessage, S2CRegistry>(GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    ServerMessages, ServerLayout,
    testing::Values(
        LayoutCase<S2CMessage>{"LoginWithAccountAndSixUnusedBytes", Make<SC_LOGIN_RES>([](auto& m) {
                                   m.userBasicInfo = Account();
                                   // The three reserved fields are 1, 1 and 4 bytes wide, which
                                   // gives the tail 1, 2, 3 0 0 0. They get different values so
                                   // that a swap or a wrong width shows.
                                   m.byReserved1 = 1;
                                   m.byReserved2 = 2;
                                   m.iReserved3 = 3;
                               }),
                               Concat({{0, 0}, AccountBytes, {1, 2, 3, 0, 0, 0}})},
        LayoutCase<S2CMessage>{
            "LoginRefusedIsTwoBytes", Make<SC_LOGIN_RES>([](auto& m) { m.sErrorCode = 5; }), {5, 0}},
        LayoutCase<S2CMessage>{"RegistRefusedIsTwoBytes",
                               Make<SC_MEMBER_REGIST_RES>([](auto& m) { m.sErrorCode = -3; }),
                               {0xFD, 0xFF}},
        LayoutCase<S2CMessage>{"SpinRefusedIsThreeBytes",
                               Make<SC_SPIN_RES>([](auto& m) {
                                   // The spin type is written before the result code, so a refusal
                                   // takes three bytes here where the other refusals take two. The
                                   // fields after a code other than 0 are left out.
                                   m.byIsSpinType = 2;
                                   m.sErrorCode = 7;
                               }),
                               {2, 7, 0}},
        LayoutCase<S2CMessage>{"KeyAnswer",
                               Make<SC_ENCRYPT_KEY_RES>([](auto& m) {
                                   m.iServerPacketVersion = 1;
                                   // All four bytes differ, so the low-byte-first order is plain
                                   // to see: BE BA FE CA.
                                   m.iEncryptKey = 0xCAFEBABE;
                               }),
                               {0, 0, 1, 0, 0, 0, 0xBE, 0xBA, 0xFE, 0xCA}},
        LayoutCase<S2CMessage>{"KeyRefusedCarriesOnlyTheCode",
                               Make<SC_ENCRYPT_KEY_RES>([](auto& m) { m.sErrorCode = 1103; }),
                               {0x4F, 0x04}},
        LayoutCase<S2CMessage>{
            "EmptyBuddyPage", Make<SC_BUDDIES_LIST_INFO>([](auto& m) { m.isPagingStart = 1; }), {1, 0, 0}},
        LayoutCase<S2CMessage>{"SelectMarkerList",
                               Make<SC_GAME_SELECT_MARKER>([](auto& m) {
                                   m.byPlayerOrder = 2;
                                   // A list starts with a 2-byte count, here 2 0, and each marker
                                   // takes four bytes: index, 2-byte position, select flag. The
                                   // second marker leaves the flag at its default of 0. The whole
                                   // body is 1 + 2 + 2 x 4 + 1 = 12 bytes.
                                   m.lstMarkers = {Make<MARKER_INFO>([](auto& r) {
                                                       r.byMarkerIndex = 23;
                                                       r.sMapPos = 214;
                                                       r.enableSelect = 1;
                                                   }),
                                                   Make<MARKER_INFO>([](auto& r) {
                                                       r.byMarkerIndex = 21;
                                                       r.sMapPos = 5;
                                                   })};
                                   m.byWaitSec = 10;
                               }),
                               {2, 2, 0, 23, 214, 0, 1, 21, 5, 0, 0, 10}},
        LayoutCase<S2CMessage>{"MarkerMoveWithCapture",
                               Make<SC_GAME_MARKER_MOVE>([](auto& m) {
                                   m.byMarkerIndex = 11;
                                   m.sMapPosStart = 109;
                                   m.sMapPosMove = 113;
                                   // One captured marker: the count 1 0, then the index 32 and a
                                   // 1-byte return position of 0. The two positions of the move
                                   // itself take two bytes each, as 109 0 and 113 0 show.
                                   m.lstCatchMarkers = {Make<CATCH_MARKER_INFO>([](auto& r) {
                                       r.byMarkerIndex = 32;
                                       r.byteMapPosReturn = 0;
                                   })};
                                   m.isServerProc = 1;
                               }),
                               {11, 109, 0, 113, 0, 1, 0, 32, 0, 1}},
        LayoutCase<S2CMessage>{"DiceReadyWithoutChance",
                               Make<SC_GAME_TURN_DICE_READY>([](auto& m) {
                                   m.byPlayerOrder = 1;
                                   m.byWaitSec = 15;
                                   // Written as four FF bytes. The single 0 in front of them is a
                                   // 1-byte field that this case leaves at its default.
                                   m.iChancePriceGem = -1;
                               }),
                               {1, 15, 0, 0xFF, 0xFF, 0xFF, 0xFF}},
        LayoutCase<S2CMessage>{"RoomGameStart",
                               Make<SC_ROOM_GAME_START>(
                                   [](auto& m) {
                                       m.iRoomNumber = 9;
                                       // The list sits between the room number and the game type:
                                       // 1 0 for the count, 1 3 for the one zone record, and then
                                       // 2 for the type.
                                       m.zoneInfoList = {Make<INGAME_USER_ZONE_INFO>([](auto& r) {
                                           r.byPlayerOrder = 1;
                                           r.byZoneIndex = 3;
                                       })};
                                       m.byGameType = 2;
                                   }),
                               {9, 0, 0, 0, 1, 0, 1, 3, 2}}),
    [](const auto& info) { return std::string(info.param.name); });

// Every message type: random fields survive a write and a read; every shorter body and a body
// with one byte more fail.
template <class Variant, class Registry, std::size_t I>
void RoundTripAlternative() {
    using T = std::variant_alternative_t<I, Variant>;
    // Adds the message id to each failure below, since all types run through this same template.
    SCOPED_TRACE(static_cast<int>(T::Id));
    for (unsigned seed = 0; seed < 24; ++seed) {
        T original;
        // Gives each type and round its own repeatable stream: round 2 of alternative 5 uses the
        // seed 2 x 131 + 5 = 267. A failure therefore comes back on the next run with the same
        // data.
        MessageFiller filler(seed * 131 + static_cast<unsigned>(I));
        filler.Fill(original);
        // The alternative is chosen by its index, so the variant holds exactly this type and no
        // conversion between message types can come into play.
        const Variant message{std::in_place_index<I>, original};
        const Bytes body = BodyOf(message);

        std::optional<Variant> back;
        ASSERT_EQ(Registry::Parse(static_cast<int>(T::Id), body, back), PacketStatus::Ok);
        // Checked before std::get, which throws when another alternative is held.
        ASSERT_EQ(back->index(), I);
        EXPECT_EQ(std::get<I>(*back), original);

        // Tries each length from 0 up to one byte short of the full body. A message with an empty
        // body skips the loop, as nothing shorter exists.
        for (std::size_t cut = 0; cut < body.size(); ++cut) {
            EXPECT_EQ(Registry::Parse(static_cast<int>(T::Id), std::span(body).first(cut), back),
                      PacketStatus::ParsingError)
                << "prefix " << cut;
            // The optional was filled by the good parse above, so this also demands that a failed
            // parse clears it and leaves no earlier message behind.
            EXPECT_FALSE(back.has_value());
        }
        Bytes longer = body;
        longer.push_back(0);
        // Parsing must use up the whole body: one surplus zero byte is an error, not something to
        // be ignored.
        EXPECT_EQ(Registry::Parse(static_cast<int>(T::Id), longer, back), PacketStatus::ParsingError);
    }
}

template <class Variant, class Registry>
void RoundTripAll() {
    // Unfolds into one call for each alternative at compile time, so a type added to the variant
    // is covered without touching this test.
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        (RoundTripAlternative<Variant, Registry, I>(), ...);
    }
    (std::make_index_sequence<std::variant_size_v<Variant>>{});
}

TEST(MessageRoundTrip, EveryRequestType) {
    RoundTripAll<C2SMessage, C2SRegistry>();
}
TEST(MessageRoundTrip, EveryServerMessageType) {
    RoundTripAll<S2CMessage, S2CRegistry>();
}

// Body length of every message with its fields at their defaults: code 0 (so conditional fields
// are there), texts empty (4 bytes), lists empty (2 bytes). Summed from the field widths, so a
// field of the wrong width, a missing or an extra field shows here even where a round trip passes.
struct SizeCase {
    int id;
    std::size_t body;
};

// Needs one row for each request type. As an example of the sum, one byte and one empty text, the
// fields of CS_LOGIN_REQ, give 1 + 4 = 5.
const SizeCase RequestSizes[] = {{74, 0},  {101, 4}, {104, 5}, {105, 18}, {106, 13}, {107, 9}, {110, 6},
                                 {111, 4}, {112, 7}, {113, 0}, {120, 0},  {199, 0},  {200, 1}, {201, 1},
                                 {202, 1}, {203, 5}, {210, 1}, {230, 0},  {240, 7},  {300, 0}, {301, 2},
                                 {400, 0}, {402, 4}, {403, 5}, {404, 4},  {410, 9},  {500, 0}, {501, 1},
                                 {502, 1}, {510, 1}, {690, 5}};

// Code 0 brings in the conditional fields, so these are the successful forms. An SC_LOGIN_RES is 2
// bytes of code, 27 of account and 6 of reserved fields, 35 in all.
const SizeCase ServerSizes[] = {
    {24, 2},   {77, 0},   {101, 10}, {104, 35}, {105, 29}, {106, 29}, {108, 30}, {109, 8}, {110, 2},
    {111, 2},  {112, 2},  {113, 2},  {115, 2},  {120, 20}, {121, 7},  {200, 7},  {201, 4}, {202, 4},
    {203, 2},  {204, 8},  {205, 2},  {206, 5},  {210, 10}, {220, 2},  {221, 36}, {222, 4}, {230, 5},
    {231, 13}, {240, 11}, {300, 2},  {301, 22}, {400, 3},  {401, 4},  {402, 6},  {403, 7}, {404, 6},
    {410, 2},  {411, 35}, {500, 41}, {501, 10}, {502, 15}, {510, 18}, {690, 2}};

// The table is taken by reference to an array, so its length N comes from the type and follows the
// table when rows are added.
template <class Variant, std::size_t N>
void CheckDefaultSizes(const SizeCase (&sizes)[N]) {
    std::size_t checked = 0;
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        (
            [&] {
                using T = std::variant_alternative_t<I, Variant>;
                const int id = static_cast<int>(T::Id);
                const auto it = std::find_if(std::begin(sizes), std::end(sizes),
                                             [&](const SizeCase& c) { return c.id == id; });
                // Leaves only the lambda for this one type. The remaining types are still checked,
                // while the count below stays short.
                ASSERT_NE(it, std::end(sizes)) << "no size for id " << id;
                EXPECT_EQ(BodyOf(Variant{T{}}).size(), it->body) << "id " << id;
                // The whole packet: header and body (an empty request is 14 bytes).
                AssembledBuffer out;
                ASSERT_TRUE(PacketAssembler::AssembleMessage(out, T{}, 1, 0x1234));
                // Ties the assembled packet to the same table: the header adds a fixed number of
                // bytes, so the assembler may neither pad the body nor drop any of it.
                EXPECT_EQ(out.size, static_cast<int>(HEADER::SIZE + it->body)) << "id " << id;
                ++checked;
            }(),
            ...);
    }
    (std::make_index_sequence<std::variant_size_v<Variant>>{});
    // Catches the opposite gap as well: a row whose id belongs to no message type leaves fewer
    // types checked than the table has rows.
    EXPECT_EQ(checked, N);
}

TEST(WireSizes, EveryRequestAtItsDefaults) {
    CheckDefaultSizes<C2SMessage>(RequestSizes);
}
TEST(WireSizes, EveryServerMessageAtItsDefaults) {
    CheckDefaultSizes<S2CMessage>(ServerSizes);
}

// Measures a record on its own, outside any message. When a message size is off, this shows
// whether the fault lies in a nested record or in the message's own fields.
template <class Record>
std::size_t RecordSize() {
    Bytes out;
    XBinaryWriter bw(out);
    Record{}.Write(bw);
    return out.size();
}

TEST(WireSizes, EveryRecordAtItsDefaults) {
    // 4 for the id, three empty texts of 4, 1 for the icon, 2 for the level and 4 each for money
    // and cash: 27. The next record adds four 4-byte counts and comes to 43.
    EXPECT_EQ(RecordSize<USER_BASIC_INFO>(), 27u);
    EXPECT_EQ(RecordSize<USER_INFO_RECORD>(), 43u);
    EXPECT_EQ(RecordSize<BUDDY_INFO>(), 25u);
    EXPECT_EQ(RecordSize<MARKER_INFO>(), 4u);
    EXPECT_EQ(RecordSize<CATCH_MARKER_INFO>(), 2u);
    EXPECT_EQ(RecordSize<ROOM_PLAYER_INFO>(), 3u);
    EXPECT_EQ(RecordSize<ROOM_MARKER_INFO>(), 4u);
    EXPECT_EQ(RecordSize<INGAME_USER_ZONE_INFO>(), 2u);
    EXPECT_EQ(RecordSize<MATCHINGROOM_USER_INFO>(), 6u);
    EXPECT_EQ(RecordSize<RANK_REWARD_INFO>(), 5u);
}

TEST(Registry, EveryIdOfBothTablesHasItsMessageType) {
    const int requestIds[] = {74,  101, 104, 105, 106, 107, 110, 111, 112, 113, 120, 199, 200, 201, 202, 203,
                              210, 230, 240, 300, 301, 400, 402, 403, 404, 410, 500, 501, 502, 510, 690};
    const int serverIds[] = {24,  77,  101, 104, 105, 106, 108, 109, 110, 111, 112, 113, 115, 120, 121,
                             200, 201, 202, 203, 204, 205, 206, 210, 220, 221, 222, 230, 231, 240, 300,
                             301, 400, 401, 402, 403, 404, 410, 411, 500, 501, 502, 510, 690};
    int requests = 0, server = 0;
    // Runs past both ends of the listed ids and adds up the yes answers as 0 or 1. The totals
    // compared below reveal an id that is registered but not listed, which the loops over the
    // lists alone would miss.
    for (int id = -1; id <= 700; ++id) {
        requests += C2SRegistry::IsRegistered(id);
        server += S2CRegistry::IsRegistered(id);
    }
    for (int id : requestIds) EXPECT_TRUE(C2SRegistry::IsRegistered(id)) << C2SName(id);
    for (int id : serverIds) EXPECT_TRUE(S2CRegistry::IsRegistered(id)) << S2CName(id);
    EXPECT_EQ(requests, static_cast<int>(std::size(requestIds)));
    EXPECT_EQ(server, static_cast<int>(std::size(serverIds)));
    EXPECT_FALSE(S2CRegistry::IsRegistered(0));
    EXPECT_FALSE(S2CRegistry::IsRegistered(691));
}

TEST(Registry, AnUnregisteredIdIsReportedNotParsed) {
    std::optional<S2CMessage> out;
    // 250 is a gap between known ids and 5000 lies far above them. Both must give Unregistered and
    // not ParsingError, so a caller can tell an unknown message from a damaged one.
    EXPECT_EQ(S2CRegistry::Parse(250, Bytes{}, out), PacketStatus::Unregistered);
    EXPECT_EQ(S2CRegistry::Parse(5000, Bytes{}, out), PacketStatus::Unregistered);
    EXPECT_FALSE(out.has_value());
}

TEST(Names, NameKnownIdsAndNumberTheRest) {
    EXPECT_EQ(C2SName(C2S::CS_LOGIN_REQ), "CS_LOGIN_REQ");
    EXPECT_EQ(C2SName(230), "CS_ROOM_PLAY_INFO_ALL_REQ");
    EXPECT_EQ(S2CName(231), "SC_ROOM_PLAY_INFO");
    // Having a name does not mean being registered: 691 has one here, yet the registry refuses it.
    // Ids without a name, negative ones included, come back as their digits.
    EXPECT_EQ(S2CName(691), "__MAX__");
    EXPECT_EQ(S2CName(692), "692");
    EXPECT_EQ(C2SName(-4), "-4");
}

TEST(Records, UserInfoRecordParsedFromAnAccountHasZeroCounts) {
    USER_INFO_RECORD r;
    // Set to 5 beforehand, so the zeros below prove that Parse resets the counts. An account
    // carries none, and reusing a record must not keep those of the user before.
    r.iWinCount = r.iLoseCount = r.iWinCountAi = r.iLoseCountAi = 5;
    r.Parse(Account());
    EXPECT_EQ(r.iUid, Account().iUid);
    EXPECT_EQ(r.szNationCode, "KR");
    EXPECT_EQ(r.iCash, -1);
    EXPECT_EQ(r.iWinCount + r.iLoseCount + r.iWinCountAi + r.iLoseCountAi, 0);
}

TEST(Records, UserInfoRecordIsTheAccountFollowedByFourCounts) {
    USER_INFO_RECORD r;
    r.Parse(Account());
    // Only the last count differs from 0, which fixes its place: the 33 account bytes, twelve
    // zeros for the other three counts, then 2 0 0 0.
    r.iLoseCountAi = 2;
    Bytes wire;
    XBinaryWriter bw(wire);
    r.Write(bw);
    EXPECT_EQ(wire, Concat({AccountBytes, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0}}));
}

}  // namespace
