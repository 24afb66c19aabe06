/*
 * Drives ReadStep, which judges the packet at the front of a receive buffer and returns a status,
 * the bytes consumed, a message if one was read and a close code if the connection must end.
 * Packet builds valid input through the assembler, while RawPacket sets header and body by hand so
 * that they can disagree. Receiver repeats the step over a growing buffer, whether several packets
 * arrive at once or one byte at a time.
 */
#include <gtest/gtest.h>

#include "protocol/C2SMessages.h"
#include "protocol/S2CMessages.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
constexpr std::uint32_t Key = 0x5EC0FFEE;

template <class Msg>
Bytes Packet(const Msg& msg, std::uint32_t privateKey = Key, std::int32_t number = 1) {
    AssembledBuffer out;
    // EXPECT, not ASSERT: a fatal assertion returns without a value and does not compile in a
    // function returning Bytes.
    EXPECT_TRUE(PacketAssembler::AssembleMessage(out, msg, number, privateKey));
    return Bytes(out.stream.begin(), out.stream.begin() + out.size);
}

// Takes the length as claimed, without comparing it with the body. The nine zero bytes are packet
// number, flags and key, so the body counts as not scrambled.
Bytes RawPacket(int len, int id, Bytes body = {}) {
    Bytes b = {static_cast<std::uint8_t>(len),
               static_cast<std::uint8_t>(len >> 8),
               static_cast<std::uint8_t>(id),
               static_cast<std::uint8_t>(id >> 8),
               0,
               0,
               0,
               0,
               0,
               0,
               0,
               0,
               0,
               SimpleCrypt::CheckByte};
    for (std::uint8_t byte : body) b.push_back(byte);
    return b;
}

// A receive buffer run the way the socket layer runs it: append, step until a step consumes
// nothing, move the rest to the front.
struct Receiver {
    Bytes buffer;
    std::vector<S2CMessage> handled;
    std::vector<PacketStatus> reports;
    // Once set it stops the loop for good; later bytes are still appended but no longer read.
    std::optional<PacketCloseCode> closed;

    void Receive(const Bytes& bytes) {
        buffer.insert(buffer.end(), bytes.begin(), bytes.end());
        while (!buffer.empty() && !closed) {
            auto read = S2CRegistry::ReadStep(buffer, Key);
            if (read.status == PacketStatus::Ok) handled.push_back(std::move(*read.message));
            if (read.status != PacketStatus::NeedMore) reports.push_back(read.status);
            closed = read.CloseCode();
            // A negative count means the packet's end is unknown, so the start of the next one
            // cannot be found and the whole buffer goes.
            if (read.consumed < 0) {
                buffer.clear();
            } else if (read.consumed == 0) {
                // Without the break an incomplete packet would be tried again forever.
                break;
            } else {
                // Also runs for a packet reported as unregistered, so the loop goes on with the
                // one behind it.
                buffer.erase(buffer.begin(), buffer.begin() + read.consumed);
            }
        }
    }
};

SC_GAME_DICE_RESULT Dice(std::uint8_t eye) {
    SC_GAME_DICE_RESULT m;
    m.byPlayerOrder = 1;
    m.byDiceEye = eye;
    return m;
}

TEST(ReadStep, TwoWholePacketsAndPartOfAThirdInOneRead) {
    Receiver r;
    const Bytes a = Packet(Dice(3)), b = Packet(Dice(6)), c = Packet(Dice(1));
    Bytes read = a;
    read.insert(read.end(), b.begin(), b.end());
    read.insert(read.end(), c.begin(), c.begin() + 5);
    r.Receive(read);
    ASSERT_EQ(r.handled.size(), 2u);
    EXPECT_EQ(std::get<SC_GAME_DICE_RESULT>(r.handled[0]).byDiceEye, 3);
    EXPECT_EQ(std::get<SC_GAME_DICE_RESULT>(r.handled[1]).byDiceEye, 6);
    EXPECT_EQ(r.buffer, Bytes(c.begin(), c.begin() + 5));
    r.Receive(Bytes(c.begin() + 5, c.end()));
    ASSERT_EQ(r.handled.size(), 3u);
    EXPECT_EQ(std::get<SC_GAME_DICE_RESULT>(r.handled[2]).byDiceEye, 1);
    EXPECT_TRUE(r.buffer.empty());
}

TEST(ReadStep, APacketArrivingOneByteAtATimeIsHandledOnceWhole) {
    Receiver r;
    SC_ROOM_CHAT chat;
    chat.iSenderUid = 42;
    chat.sChatContents = 3;
    const Bytes p = Packet(chat);
    for (std::size_t i = 0; i + 1 < p.size(); ++i) {
        // The braces build a vector holding this one byte; parentheses would make a vector of p[i]
        // zero bytes.
        r.Receive({p[i]});
        ASSERT_TRUE(r.handled.empty()) << i;
    }
    r.Receive({p.back()});
    ASSERT_EQ(r.handled.size(), 1u);
    EXPECT_EQ(std::get<SC_ROOM_CHAT>(r.handled[0]), chat);
}

TEST(ReadStep, BodiesAreUnscrambledWithTheConnectionsKey) {
    SC_USER_MONEY_INFO money;
    money.iGameMoney = 123456;
    money.iCash = 78;
    Bytes p = Packet(money);
    // The right-hand bytes are the readable form: 123456 is 0x0001E240, lowest byte first.
    EXPECT_NE(Bytes(p.begin() + 14, p.end()), Bytes({0x40, 0xE2, 0x01, 0, 78, 0, 0, 0}));
    auto read = S2CRegistry::ReadStep(p, Key);
    ASSERT_EQ(read.status, PacketStatus::Ok);
    EXPECT_EQ(std::get<SC_USER_MONEY_INFO>(*read.message), money);
    EXPECT_EQ(read.header.pktId, 109);
}

TEST(ReadStep, AnUnflaggedBodyIsReadAsItIs) {
    // Length 16 is the header's 14 plus two body bytes, and FE FF as a signed 16-bit value is -2.
    // The key passed in has no effect, since the flag is clear.
    Bytes p = RawPacket(16, 24, {0xFE, 0xFF});
    auto read = S2CRegistry::ReadStep(p, Key);
    ASSERT_EQ(read.status, PacketStatus::Ok);
    EXPECT_EQ(std::get<SC_PACK_ERROR_CODE>(*read.message).sErrorCode, -2);
}

TEST(ReadStep, TheKeyExchangeTravelsReadableBothWays) {
    CS_ENCRYPT_KEY_REQ req;
    req.iClientPacketVersion = 7;
    // Private key 0 switches the scrambling off at both ends although the flag is set, so the 7
    // travels as 07 00 00 00.
    Bytes p = Packet(req, 0);
    EXPECT_EQ(p[8] & 1, 1);
    EXPECT_EQ(Bytes(p.begin() + 14, p.end()), Bytes({7, 0, 0, 0}));
    auto read = C2SRegistry::ReadStep(p, 0);
    ASSERT_EQ(read.status, PacketStatus::Ok);
    EXPECT_EQ(std::get<CS_ENCRYPT_KEY_REQ>(*read.message).iClientPacketVersion, 7);
}

struct BadCase {
    const char* name;
    Bytes bytes;
    PacketStatus status;
    std::optional<PacketCloseCode> close;
    int consumed;
};

class BadPackets : public testing::TestWithParam<BadCase> {};

TEST_P(BadPackets, AreReportedWithTheirCode) {
    const auto& c = GetParam();
    Bytes bytes = c.bytes;
    auto read = S2CRegistry::ReadStep(bytes, Key);
    EXPECT_EQ(read.status, c.status);
    EXPECT_EQ(read.CloseCode(), c.close);
    EXPECT_EQ(read.consumed, c.consumed);
    EXPECT_FALSE(read.message.has_value());
}

// Id 24 needs exactly two body bytes: three leave one over, and one or none is too few. Those
// failures close the connection, while an id within the bound but without a type, such as 691, is
// only skipped by its length. A consumed value of -1 tells the caller to drop the whole buffer.
INSTANTIATE_TEST_SUITE_P(
    Framing, BadPackets,
    testing::Values(BadCase{"OneByteWaits", {14}, PacketStatus::NeedMore, std::nullopt, 0},
                    BadCase{"LengthThirteen", RawPacket(13, 24), PacketStatus::HeadSizeWrong,
                            PacketCloseCode::receive_head_size_wrong, -1},
                    BadCase{"Length8193",
                            {0x01, 0x20, 24, 0},
                            PacketStatus::HeadSizeWrong,
                            PacketCloseCode::receive_head_size_wrong,
                            -1},
                    BadCase{"Id692", RawPacket(14, 692), PacketStatus::PacketIdInvalid,
                            PacketCloseCode::packet_id_invalid, 14},
                    BadCase{"Id691IsUnregisteredNotFatal", RawPacket(14, 691), PacketStatus::Unregistered,
                            std::nullopt, 14},
                    BadCase{"IdWithoutType", RawPacket(15, 250, {1}), PacketStatus::Unregistered,
                            std::nullopt, 15},
                    BadCase{"TrailingByte", RawPacket(17, 24, {1, 0, 9}), PacketStatus::ParsingError,
                            PacketCloseCode::packet_parsing_error, 17},
                    BadCase{"MissingByte", RawPacket(15, 24, {1}), PacketStatus::ParsingError,
                            PacketCloseCode::packet_parsing_error, 15},
                    BadCase{"EmptyBodyForAMessageWithFields", RawPacket(14, 24), PacketStatus::ParsingError,
                            PacketCloseCode::packet_parsing_error, 14}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReadStep, AnEmptyMessageReadsAFourteenBytePacketCompletely) {
    // Id 77 has no fields, so the empty body that is an error for id 24 is complete here.
    Bytes p = RawPacket(14, 77);
    auto read = S2CRegistry::ReadStep(p, Key);
    EXPECT_EQ(read.status, PacketStatus::Ok);
    EXPECT_TRUE(std::holds_alternative<SC_CLIENT_ALIVE_RET>(*read.message));
    EXPECT_EQ(read.consumed, 14);
}

TEST(ReadStep, AWrongLengthDropsEverythingBuffered) {
    Receiver r;
    Bytes bytes = Packet(Dice(2));
    // 9000 is above the limit of 8192. The first packet is still handled, but the good one behind
    // the bad length is lost with the buffer.
    const Bytes bad = RawPacket(9000 & 0xFFFF, 24);
    bytes.insert(bytes.end(), bad.begin(), bad.end());
    const Bytes after = Packet(Dice(4));
    bytes.insert(bytes.end(), after.begin(), after.end());
    r.Receive(bytes);
    EXPECT_EQ(r.handled.size(), 1u);
    EXPECT_EQ(r.closed, PacketCloseCode::receive_head_size_wrong);
}

// What a receiver does with a read message: visit it, one overload per type.
struct CountingHandler {
    int dice = 0, other = 0;
    // For a dice result both overloads match equally well and the non-template one wins; every
    // other type falls to the generic one.
    void operator()(const SC_GAME_DICE_RESULT&) { ++dice; }
    void operator()(const auto&) { ++other; }
};

TEST(ReadStep, DispatchReachesOneHandlerPerType) {
    CountingHandler handler;
    for (const S2CMessage& m : {S2CMessage{Dice(1)}, S2CMessage{SC_GAME_OVER{}}, S2CMessage{Dice(5)}}) {
        std::visit([&](const auto& msg) { handler(msg); }, m);
    }
    EXPECT_EQ(handler.dice, 2);
    EXPECT_EQ(handler.other, 1);
    EXPECT_EQ(MessageId(S2CMessage{SC_GAME_OVER{}}), S2C::SC_GAME_OVER);
}

}  // namespace
