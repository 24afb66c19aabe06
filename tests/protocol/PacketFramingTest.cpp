/*
 * Checks how one packet is scrambled, framed and cut from a buffer. ReferenceScramble is a slow
 * second implementation, and both the library's Encrypt and the assembled bodies are compared with
 * it byte for byte. The header tests pin the fourteen wire bytes; the PacketAssembler tests build
 * a packet, read its header back and open it again. The parameterised cases hand CutPacket raw
 * buffers and expect a verdict on the packet at the front.
 */
#include <gtest/gtest.h>

#include <numeric>
#include <set>

#include "protocol/HEADER.h"
#include "protocol/PacketAssembler.h"
#include "protocol/SimpleCrypt.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// The scramble written straight from its definition, one byte and one state step at a time.
void ReferenceScramble(std::uint32_t p, std::uint32_t k, Bytes& data, int len, int offset) {
    if (p == 0 || len <= 0 || data.size() < static_cast<std::size_t>(offset + len)) return;
    const std::uint32_t x = p ^ k;
    const std::uint8_t kb[4] = {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(x >> 8),
                                static_cast<std::uint8_t>(x >> 16), static_cast<std::uint8_t>(x >> 24)};
    // Only the low byte of the product counts: a length of 8192 gives 0 whatever the factor is.
    const auto c = static_cast<std::uint8_t>(len * SimpleCrypt::LengthFactor);
    std::uint32_t s = SimpleCrypt::ScrambleSeed;
    for (int i = 0; i < len; ++i) {
        // Byte i mixes the constant length byte, key byte i % 4 and bits 8 to 15 of the state. The
        // first byte uses the seed itself, because the state is multiplied only afterwards.
        data[static_cast<std::size_t>(offset + i)] ^=
            static_cast<std::uint8_t>(c ^ kb[i % 4] ^ ((s >> 8) & 0xFF));
        s *= SimpleCrypt::ScrambleMultiplier;
    }
}

Bytes Counting(std::size_t n) {
    Bytes b(n);
    std::iota(b.begin(), b.end(), std::uint8_t{0});
    return b;
}

TEST(SimpleCrypt, ConstantsHaveTheirWidths) {
    // A seed or multiplier of 0 would hold the state at 0 from the first or second byte on, and a
    // factor of 0 would make the length byte vanish.
    static_assert(SimpleCrypt::ScrambleSeed > 0 && SimpleCrypt::ScrambleSeed < 0x10000);
    static_assert(SimpleCrypt::ScrambleMultiplier > 0 && SimpleCrypt::ScrambleMultiplier < 0x10000);
    static_assert(SimpleCrypt::LengthFactor > 0);
    SUCCEED();
}

TEST(SimpleCrypt, MatchesTheByteByByteDefinitionAtEveryLengthAndOffset) {
    for (int len : {1, 3, 7, 8, 9, 15, 16, 17, 100, 8178, 8192, 8200}) {
        for (int offset : {0, 1, 14}) {
            // Three bytes follow the scrambled range, so a write past its end shows up in the
            // comparison.
            Bytes want = Counting(static_cast<std::size_t>(len + offset + 3));
            Bytes got = want;
            ReferenceScramble(0xA1B2C3D4, 0x0F1E2D3C, want, len, offset);
            SimpleCrypt::Encrypt(0xA1B2C3D4, 0x0F1E2D3C, got, len, offset);
            ASSERT_EQ(got, want) << "len " << len << " offset " << offset;
        }
    }
}

TEST(SimpleCrypt, KnownVector) {
    // Pinned so that a change of the protocol's numbers cannot go unnoticed.
    Bytes body = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06};
    // The keys XOR to 0x88888888, so all four key bytes are equal here and the vector says nothing
    // about their order; the comparison with the reference covers that.
    SimpleCrypt::Encrypt(0x12345678, 0x9ABCDEF0, body, 6, 0);
    const Bytes want = {0x0E, 0x9E, 0x24, 0xE4, 0xC7, 0x48};
    EXPECT_EQ(body, want);
}

TEST(SimpleCrypt, TwiceGivesTheBytesBack) {
    const Bytes original = Counting(300);
    Bytes b = original;
    SimpleCrypt::Encrypt(77, 0xDEADBEEF, b, 286, 14);
    EXPECT_NE(b, original);
    EXPECT_TRUE(std::equal(b.begin(), b.begin() + 14, original.begin()));
    SimpleCrypt::Decrypt(77, 0xDEADBEEF, b, 286, 14);
    EXPECT_EQ(b, original);
}

TEST(SimpleCrypt, LeavesBytesAloneForKeyZeroEmptyOrOutOfRange) {
    const Bytes original = Counting(20);
    Bytes b = original;
    SimpleCrypt::Encrypt(0, 0x12345678, b, 20, 0);
    SimpleCrypt::Encrypt(5, 1, b, 0, 0);
    SimpleCrypt::Encrypt(5, 1, b, -4, 0);
    SimpleCrypt::Encrypt(5, 1, b, 10, 11);  // would end past the buffer
    // The end comes to -1 + 1 = 0, which lies inside the buffer, so a negative offset has to be
    // caught by itself.
    SimpleCrypt::Encrypt(5, 1, b, 1, -1);
    EXPECT_EQ(b, original);
}

TEST(SimpleCrypt, TheConstantByteDependsOnTheLengthAlone) {
    // Same keys, different lengths: the first byte differs exactly by the two length bytes.
    Bytes a(5, 0), b(6, 0);
    SimpleCrypt::Encrypt(9, 3, a, 5, 0);
    SimpleCrypt::Encrypt(9, 3, b, 6, 0);
    // On zero bytes the output is the key stream itself. The key and state parts of byte 0 are the
    // same in both buffers and cancel in the XOR.
    EXPECT_EQ(a[0] ^ b[0], static_cast<std::uint8_t>(5 * SimpleCrypt::LengthFactor) ^
                               static_cast<std::uint8_t>(6 * SimpleCrypt::LengthFactor));
}

TEST(SimpleCrypt, RandomKeysVary) {
    std::set<std::uint32_t> keys;
    for (int i = 0; i < 64; ++i) keys.insert(SimpleCrypt::GetRandomKey());
    EXPECT_GT(keys.size(), 60u);
}

TEST(HEADER, LaysOutItsSixFieldsInFourteenBytes) {
    HEADER h(0x0102);
    h.len = 0x0E00;
    h.packetNumbering = -2;
    h.SetEncrypt(true);
    h.key = 0xAABBCCDD;
    Bytes wire;
    XBinaryWriter bw(wire);
    h.Write(bw);
    // Length, id, number, flags, key and check byte take 2 + 2 + 4 + 1 + 4 + 1 = 14 bytes, lowest
    // byte first. The number -2 becomes FE FF FF FF.
    const Bytes want = {0x00, 0x0E, 0x02, 0x01, 0xFE, 0xFF, 0xFF,
                        0xFF, 0x01, 0xDD, 0xCC, 0xBB, 0xAA, SimpleCrypt::CheckByte};
    EXPECT_EQ(wire, want);
    HEADER back;
    XBinaryReader br(wire);
    back.Read(br);
    EXPECT_EQ(back, h);
}

TEST(HEADER, EncryptFlagTouchesOnlyBitZero) {
    HEADER h(5);
    EXPECT_EQ(h.crcCheck, SimpleCrypt::CheckByte);
    EXPECT_FALSE(h.IsEncrypted());
    // Bit 7 is set beforehand to show that other flag bits survive both calls.
    h.flags = 0x80;
    h.SetEncrypt(true);
    EXPECT_EQ(h.flags, 0x81);
    EXPECT_TRUE(h.IsEncrypted());
    h.SetEncrypt(false);
    EXPECT_EQ(h.flags, 0x80);
}

// A message of n filler bytes.
struct Blob : IXBinaryWritable {
    Bytes bytes;
    explicit Blob(std::size_t n) : bytes(Counting(n)) {}
    void Write(XBinaryWriter& bw) const override { bw.WriteBytes(bytes); }
};

TEST(PacketAssembler, PatchesTheLengthAndScramblesOnlyTheBody) {
    AssembledBuffer out;
    const Blob body(9);
    ASSERT_TRUE(PacketAssembler::AssemblePacket(out, 104, 7, 0x11111111, body, 0x22222222));
    EXPECT_EQ(out.size, 23);
    EXPECT_EQ(out.stream[0] | (out.stream[1] << 8), out.size);
    const auto header = PacketAssembler::ReadHeader(out.Bytes());
    ASSERT_TRUE(header);
    EXPECT_EQ(header->len, 23);
    EXPECT_EQ(header->pktId, 104);
    EXPECT_EQ(header->packetNumbering, 7);
    EXPECT_TRUE(header->IsEncrypted());
    EXPECT_EQ(header->key, 0x22222222u);
    EXPECT_EQ(header->crcCheck, SimpleCrypt::CheckByte);

    Bytes scrambled(out.stream.begin() + HEADER::SIZE, out.stream.begin() + out.size);
    Bytes want = body.bytes;
    // The length byte comes from the 9 body bytes, not from the 23 of the packet, and the key
    // sequence starts at the body's first byte.
    ReferenceScramble(0x11111111, 0x22222222, want, 9, 0);
    EXPECT_EQ(scrambled, want);

    PacketAssembler::OpenPacket(
        std::span<std::uint8_t>(out.stream.data(), static_cast<std::size_t>(out.size)), 0x11111111);
    EXPECT_TRUE(std::equal(body.bytes.begin(), body.bytes.end(), out.stream.begin() + HEADER::SIZE));
}

TEST(PacketAssembler, PrivateKeyZeroSendsTheBodyReadableWithTheFlagSet) {
    AssembledBuffer out;
    const Blob body(4);
    ASSERT_TRUE(PacketAssembler::AssemblePacket(out, 101, 1, 0, body));
    // Byte 8 holds the flags, after 2 + 2 + 4 bytes. With the flag set, a receiver must use
    // private key 0 too, or it would garble the readable body.
    EXPECT_EQ(out.stream[8] & 1, 1);
    EXPECT_TRUE(std::equal(body.bytes.begin(), body.bytes.end(), out.stream.begin() + HEADER::SIZE));
}

TEST(PacketAssembler, SameBodyTwiceIsScrambledDifferently) {
    AssembledBuffer a, b;
    const Blob body(16);
    ASSERT_TRUE(PacketAssembler::AssemblePacket(a, 1, 1, 0x5555, body));
    ASSERT_TRUE(PacketAssembler::AssemblePacket(b, 1, 2, 0x5555, body));
    // Private key and length are equal, so only a different header key can make the bodies differ;
    // the packet number plays no part in the scramble.
    EXPECT_FALSE(std::equal(a.stream.begin() + 14, a.stream.begin() + 30, b.stream.begin() + 14));
}

TEST(PacketAssembler, EmptyBodyIsFourteenBytesAndTheLargestFits) {
    AssembledBuffer out;
    ASSERT_TRUE(PacketAssembler::AssemblePacket(out, 400, 1, 9, Blob(0)));
    EXPECT_EQ(out.size, HEADER::SIZE);
    ASSERT_TRUE(
        PacketAssembler::AssemblePacket(out, 400, 1, 9, Blob(HEADER::MAX_PACKET_SIZE - HEADER::SIZE)));
    EXPECT_EQ(out.size, HEADER::MAX_PACKET_SIZE);
    // One byte over the limit is refused, and the size of 8192 left by the call before is reset to
    // 0.
    EXPECT_FALSE(
        PacketAssembler::AssemblePacket(out, 400, 1, 9, Blob(HEADER::MAX_PACKET_SIZE - HEADER::SIZE + 1)));
    EXPECT_EQ(out.size, 0);
}

Bytes HeaderBytes(int len, int id) {
    Bytes b(static_cast<std::size_t>(std::max(len, 14)), 0);
    b[0] = static_cast<std::uint8_t>(len), b[1] = static_cast<std::uint8_t>(len >> 8);
    b[2] = static_cast<std::uint8_t>(id), b[3] = static_cast<std::uint8_t>(id >> 8);
    return b;
}

struct CutCase {
    // Becomes the last part of the test's name, so it must be unique among the cases and hold only
    // letters and digits.
    const char* name;
    Bytes buffered;
    PacketCut::Status status;
    int length;
};

class Cutting : public testing::TestWithParam<CutCase> {};

TEST_P(Cutting, JudgesTheFrontOfTheBuffer) {
    const auto& c = GetParam();
    const PacketCut cut = PacketAssembler::CutPacket(c.buffered);
    EXPECT_EQ(cut.status, c.status);
    EXPECT_EQ(cut.length, c.length);
}

Bytes Prefix(Bytes b, std::size_t n) {
    b.resize(n);
    return b;
}

// Two bytes settle the length: {0x01, 0x20} is 8193 and is refused without waiting for more. A
// wrong length gives no packet end, hence length 0, while id 692 still reports 14 because its
// frame is complete.
INSTANTIATE_TEST_SUITE_P(
    Lengths, Cutting,
    testing::Values(CutCase{"Empty", {}, PacketCut::Status::NeedMore, 0},
                    CutCase{"OneByte", {14}, PacketCut::Status::NeedMore, 0},
                    CutCase{"HeaderOnly", HeaderBytes(14, 77), PacketCut::Status::Packet, 14},
                    CutCase{"Largest", HeaderBytes(8192, 1), PacketCut::Status::Packet, 8192},
                    CutCase{"PartOfLargest", Prefix(HeaderBytes(8192, 1), 8191), PacketCut::Status::NeedMore,
                            0},
                    CutCase{"Thirteen", HeaderBytes(13, 1), PacketCut::Status::HeadSizeWrong, 0},
                    CutCase{"Zero", {0, 0}, PacketCut::Status::HeadSizeWrong, 0},
                    CutCase{"TooLong", {0x01, 0x20}, PacketCut::Status::HeadSizeWrong, 0},
                    CutCase{"IdAtBound", HeaderBytes(14, 691), PacketCut::Status::Packet, 14},
                    CutCase{"IdAboveBound", HeaderBytes(14, 692), PacketCut::Status::PacketIdInvalid, 14}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
