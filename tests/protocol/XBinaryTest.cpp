/*
 * Pins the byte format that XBinaryWriter produces and XBinaryReader takes back: packed
 * little-endian numbers, counted UTF-16 text, counted lists, dates as doubles and vectors as bare
 * floats. Many tests write a value, compare the bytes and read them back; others feed damaged
 * bytes or values that do not fit. Reader and writer both carry an error state: after a failure a
 * reader hands out empty values and a writer ignores further writes. Pair is the record used for
 * lists and ReadExact.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "protocol/XBinaryReader.h"
#include "protocol/XBinaryRecord.h"
#include "protocol/XBinaryWriter.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Collects what the callback writes and expects no error, so tests of a failing writer build their
// own.
template <class F>
Bytes Written(F&& write) {
    Bytes out;
    XBinaryWriter bw(out);
    write(bw);
    EXPECT_TRUE(bw.Ok());
    return out;
}

struct Pair : XBinaryRecord<Pair> {
    std::int16_t a = 0;
    std::string b;
    // Serves reading and writing alike, so the order of the arguments is the wire order. The
    // smallest Pair takes 6 bytes: 2 for a, 2 for the text's count and 2 for its terminator.
    template <class IO>
    void Fields(IO& io) {
        io(a, b);
    }
    bool operator==(const Pair&) const = default;
};

TEST(XBinaryWriter, WritesIntegersLittleEndianPackedWithoutPadding) {
    const Bytes got = Written([](XBinaryWriter& bw) {
        bw.WriteByte(0xAB);
        bw.WriteInt16(-2);
        bw.WriteUInt32(0x01020304);
        bw.WriteInt64(-1);
        bw.WriteSingle(1.0f);
        bw.WriteBoolean(true);
    });
    // 1 + 2 + 4 + 8 + 4 + 1 = 20 bytes with no gaps; 1.0f is 0x3F800000.
    const Bytes want = {0xAB, 0xFE, 0xFF, 0x04, 0x03, 0x02, 0x01, 0xFF, 0xFF, 0xFF,
                        0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x80, 0x3F, 0x01};
    EXPECT_EQ(got, want);
}

TEST(XBinaryReader, SixteenBitFieldsKeepTheirBitPatternAcrossSignedness) {
    const Bytes bytes = Written([](XBinaryWriter& bw) { bw.WriteInt16(-1), bw.WriteUInt16(0x8000); });
    XBinaryReader br(bytes);
    // The bytes carry no type: FF FF written as -1 reads as 65535, and 0x8000 written unsigned
    // reads as -32768.
    EXPECT_EQ(br.ReadUInt16(), 0xFFFF);
    EXPECT_EQ(br.ReadInt16(), std::numeric_limits<std::int16_t>::min());
    EXPECT_TRUE(br.Ok() && br.AtEnd());
}

struct TextCase {
    const char* name;
    std::string text;
    Bytes wire;
};

class TextForm : public testing::TestWithParam<TextCase> {};

TEST_P(TextForm, WritesCountUtf16AndTerminatorAndReadsBack) {
    const auto& c = GetParam();
    const Bytes got = Written([&](XBinaryWriter& bw) { bw.Write(c.text); });
    EXPECT_EQ(got, c.wire);
    XBinaryReader br(got);
    EXPECT_EQ(br.ReadString(), c.text);
    EXPECT_TRUE(br.Ok() && br.AtEnd());
}

// The count covers the text alone, neither itself nor the terminator: abc gives 6 in a wire of 10
// bytes. For the surrogate pair, 0x1F3B2 - 0x10000 = 0xF3B2; its upper ten bits, 0x3C, give D83C
// and its lower ten, 0x3B2, give DFB2.
INSTANTIATE_TEST_SUITE_P(
    Texts, TextForm,
    testing::Values(TextCase{"Empty", "", {0, 0, 0, 0}},
                    TextCase{"Ascii", "abc", {6, 0, 0x61, 0, 0x62, 0, 0x63, 0, 0, 0}},
                    // U+00E9 and U+D55C: one code unit each, the count is bytes not characters.
                    TextCase{"BasicPlane", "\xC3\xA9\xED\x95\x9C", {4, 0, 0xE9, 0x00, 0x5C, 0xD5, 0, 0}},
                    // U+1F3B2 is a surrogate pair: four bytes in the count.
                    TextCase{"OutsideBasicPlane", "\xF0\x9F\x8E\xB2", {4, 0, 0x3C, 0xD8, 0xB2, 0xDF, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TextForm, IgnoresTheTerminatorsValue) {
    // The terminator here is 0x1234. It is skipped unchecked, and the 7 behind it shows that
    // exactly two bytes were passed over.
    const Bytes wire = {2, 0, 0x41, 0, 0x34, 0x12, 7};
    XBinaryReader br(wire);
    EXPECT_EQ(br.ReadString(), "A");
    EXPECT_EQ(br.ReadByte(), 7);
    EXPECT_TRUE(br.Ok() && br.AtEnd());
}

TEST(TextForm, AnOddByteCountDecodesTheDanglingByteAsReplacement) {
    // Three bytes of text: 41 00 is A, and the single 42 has no second half and becomes U+FFFD.
    // The last two zeros are the terminator.
    const Bytes wire = {3, 0, 0x41, 0, 0x42, 0, 0};
    XBinaryReader br(wire);
    EXPECT_EQ(br.ReadString(), "A\xEF\xBF\xBD");
    EXPECT_TRUE(br.Ok() && br.AtEnd());
}

TEST(TextForm, LoneSurrogatesAndBadUtf8BecomeReplacementCharacters) {
    // D800 needs a low surrogate after it, but 0041 follows; only the first unit is replaced and
    // the A is kept.
    const Bytes wire = {4, 0, 0x00, 0xD8, 0x41, 0x00, 0, 0};
    XBinaryReader br(wire);
    // The literal is split because a hex escape takes every hex digit that follows, and A is one;
    // so is the b in the text written below.
    EXPECT_EQ(br.ReadString(),
              "\xEF\xBF\xBD"
              "A");
    const Bytes written = Written([](XBinaryWriter& bw) {
        bw.Write(
            std::string_view("\xFF"
                             "b"));
    });
    EXPECT_EQ(written, (Bytes{4, 0, 0xFD, 0xFF, 0x62, 0, 0, 0}));
}

TEST(TextForm, ATextTooLongForItsCountFailsTheWriter) {
    Bytes out;
    XBinaryWriter bw(out);
    // A 16-bit count ends at 65535, so 32767 characters are the most that fit. Not even the count
    // is written on failure.
    bw.Write(std::string(0x8000, 'x'));  // 0x10000 bytes
    EXPECT_FALSE(bw.Ok());
    EXPECT_TRUE(out.empty());
}

struct Truncated {
    const char* name;
    Bytes wire;
};

class ReaderBounds : public testing::TestWithParam<Truncated> {};

// Each wire claims more than it holds; the reader fails and yields empty values.
TEST_P(ReaderBounds, FailsWithoutReadingOutside) {
    const Bytes& wire = GetParam().wire;
    XBinaryReader br(wire);
    std::string text = br.ReadString();
    EXPECT_FALSE(br.Ok());
    EXPECT_TRUE(text.empty());
    // The failure sticks: HugeCount still has four bytes behind its count, yet this read gives 0.
    EXPECT_EQ(br.ReadInt32(), 0);
    EXPECT_FALSE(br.Ok());
}

INSTANTIATE_TEST_SUITE_P(Texts, ReaderBounds,
                         testing::Values(Truncated{"Nothing", {}}, Truncated{"HalfCount", {6}},
                                         Truncated{"ShortBody", {6, 0, 0x61, 0, 0x62}},
                                         Truncated{"NoTerminator", {2, 0, 0x61, 0}},
                                         Truncated{"HalfTerminator", {2, 0, 0x61, 0, 0}},
                                         Truncated{"HugeCount", {0xFF, 0xFF, 1, 2, 3, 4}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ReaderBounds, ListCountsBeyondTheBytesLeftFail) {
    // Three ints need 12 bytes and 8 are left; the two that are present are not returned either.
    const Bytes ints = {3, 0, 1, 0, 0, 0, 2, 0, 0, 0};  // three ints announced, two present
    XBinaryReader a(ints);
    EXPECT_TRUE(a.ReadInt32List().empty());
    EXPECT_FALSE(a.Ok());

    const Bytes records = {0xFF, 0xFF, 1, 0, 0, 0, 0, 0};  // 65535 records announced, one present
    XBinaryReader b(records);
    EXPECT_TRUE(b.ReadList<Pair>().empty());
    EXPECT_FALSE(b.Ok());

    // The first record is whole, but the second announces 4 text bytes and ends there, so the list
    // comes back empty instead of half filled.
    const Bytes shortRecord = {2, 0, 1, 0, 0, 0, 0, 0, 2, 0, 4, 0};  // second record cut in its text
    XBinaryReader c(shortRecord);
    EXPECT_TRUE(c.ReadList<Pair>().empty());
    EXPECT_FALSE(c.Ok());
}

TEST(ReaderBounds, ReadingPastTheEndFailsAndStaysPut) {
    const Bytes wire = {1, 2, 3};
    XBinaryReader br(wire);
    EXPECT_EQ(br.ReadInt32(), 0);
    EXPECT_FALSE(br.Ok());
    EXPECT_EQ(br.Position(), 0u);
    EXPECT_TRUE(br.ReadBytes(1).empty());
}

TEST(Lists, EmptyListIsTwoZeroBytes) {
    const Bytes got = Written([](XBinaryWriter& bw) { bw.WriteList(std::vector<Pair>{}); });
    EXPECT_EQ(got, (Bytes{0, 0}));
    XBinaryReader br(got);
    EXPECT_TRUE(br.ReadList<Pair>().empty());
    EXPECT_TRUE(br.Ok() && br.AtEnd());
}

TEST(Lists, RecordsAndPrimitivesRoundTripInOrder) {
    const std::vector<Pair> pairs = {[] {
                                         Pair p;
                                         p.a = 1;
                                         p.b = "x";
                                         return p;
                                     }(),
                                     [] {
                                         Pair p;
                                         p.a = -7;
                                         p.b = "";
                                         return p;
                                     }()};
    const std::vector<std::int16_t> shorts = {-1, 2, 300};
    const std::vector<std::uint32_t> uints = {0xFFFFFFFF, 0};
    const std::vector<std::int64_t> longs = {std::numeric_limits<std::int64_t>::min()};
    const std::vector<std::uint8_t> bytes = {9, 8, 7};
    const Bytes wire = Written([&](XBinaryWriter& bw) {
        bw.WriteList(pairs), bw.WriteList(shorts), bw.WriteList(uints), bw.WriteList(longs),
            bw.WriteList(bytes);
    });
    // The first pair is 2 + 2 + 2 + 2 with one UTF-16 unit, the second 2 + 2 + 2 with an empty
    // text. Each list adds a 2-byte count of elements, not of bytes. The sum is 49.
    EXPECT_EQ(wire.size(), 2u + (2 + 2 + 2 + 2) + (2 + 2 + 2) + 2 + 6 + 2 + 8 + 2 + 8 + 2 + 3);
    XBinaryReader br(wire);
    EXPECT_EQ(br.ReadList<Pair>(), pairs);
    EXPECT_EQ(br.ReadShortList(), shorts);
    EXPECT_EQ(br.ReadUInt32List(), uints);
    EXPECT_EQ(br.ReadInt64List(), longs);
    EXPECT_EQ(br.ReadByteList(), bytes);
    EXPECT_TRUE(br.Ok() && br.AtEnd());
}

TEST(Lists, AListTooLongForItsCountFailsTheWriter) {
    Bytes out;
    XBinaryWriter bw(out);
    bw.WriteList(std::vector<std::uint8_t>(0x10000, 1));
    EXPECT_FALSE(bw.Ok());
    EXPECT_TRUE(out.empty());
}

TEST(Lists, FixedCountArrayHasNoCount) {
    const Bytes wire = Written([](XBinaryWriter& bw) { bw.WriteInt32(5), bw.WriteInt32(-6); });
    XBinaryReader br(wire);
    // The caller supplies the count. Zero or less gives an empty result without moving or failing,
    // but asking for more than is left fails.
    EXPECT_TRUE(br.ReadInt32Array(0).empty());
    EXPECT_TRUE(br.ReadInt32Array(-3).empty());
    EXPECT_EQ(br.Position(), 0u);
    EXPECT_EQ(br.ReadInt32Array(2), (std::vector<std::int32_t>{5, -6}));
    EXPECT_TRUE(br.AtEnd());
    EXPECT_TRUE(br.ReadInt32Array(1).empty());
    EXPECT_FALSE(br.Ok());
}

struct DateCase {
    // Days since 30 December 1899, with the time of day as the fraction.
    double oa;
    OleDate::TimePoint when;
};

class OleDates : public testing::TestWithParam<DateCase> {};

TEST_P(OleDates, ConvertBothWays) {
    using namespace std::chrono;
    const auto& c = GetParam();
    EXPECT_DOUBLE_EQ(OleDate::ToOADate(c.when), c.oa);
    const auto back = OleDate::FromOADate(c.oa);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, c.when);
    const Bytes wire = Written([&](XBinaryWriter& bw) { bw.WriteDateTime(c.when); });
    EXPECT_EQ(wire.size(), 8u);
    XBinaryReader br(wire);
    EXPECT_EQ(br.ReadDateTime(), c.when);
}

using std::chrono::sys_days;
using namespace std::chrono_literals;
// For negative values the fraction still counts forward: -1.25 is one day back, to 29 December,
// and then a quarter day on, to 06:00.
INSTANTIATE_TEST_SUITE_P(
    Days, OleDates,
    testing::Values(DateCase{0.0, OleDate::TimePoint{sys_days{std::chrono::year{1899} / 12 / 30}}},
                    DateCase{2.5, OleDate::TimePoint{sys_days{std::chrono::year{1900} / 1 / 1} + 12h}},
                    DateCase{-1.25, OleDate::TimePoint{sys_days{std::chrono::year{1899} / 12 / 29} + 6h}},
                    DateCase{25569.0, OleDate::TimePoint{sys_days{std::chrono::year{1970} / 1 / 1}}}));

// NaN compares false with every bound, so a check that only looks for too small or too large would
// let it through.
TEST(OleDates, OutOfRangeOrNaNFailsTheReader) {
    // The last two lie inside the open range but round to 31 December 99 and 1 January 10000.
    for (double bad : {std::nan(""), 3.0e6, -7.0e5, std::nextafter(OleDate::MinValue, 0.0),
                       std::nextafter(OleDate::MaxValue, 0.0)}) {
        const Bytes wire = Written([&](XBinaryWriter& bw) { bw.WriteDouble(bad); });
        XBinaryReader br(wire);
        br.ReadDateTime();
        EXPECT_FALSE(br.Ok()) << bad;
    }
}

struct DateEdge {
    const char* name;
    OleDate::TimePoint when;
    bool writable;
};

class OleDateRange : public testing::TestWithParam<DateEdge> {};

// A moment is written only when a reader can take it back.
TEST_P(OleDateRange, WritesOnlyWhatReadsBack) {
    const auto& c = GetParam();
    Bytes out;
    XBinaryWriter bw(out);
    bw.WriteDateTime(c.when);
    EXPECT_EQ(bw.Ok(), c.writable);
    if (!c.writable) {
        EXPECT_TRUE(out.empty());
        // A refused moment converts to NaN, and the writer adds no bytes for it.
        EXPECT_TRUE(std::isnan(OleDate::ToOADate(c.when)));
        return;
    }
    XBinaryReader br(out);
    EXPECT_EQ(br.ReadDateTime(), c.when);
    EXPECT_TRUE(br.Ok() && br.AtEnd());
}

constexpr OleDate::TimePoint FirstDay{sys_days{std::chrono::year{100} / 1 / 1}};
// Exclusive end: the last moment accepted is one millisecond earlier, 23:59:59.999 on 31 December
// 9999.
constexpr OleDate::TimePoint PastLastDay{sys_days{std::chrono::year{10000} / 1 / 1}};
INSTANTIATE_TEST_SUITE_P(
    Edges, OleDateRange,
    testing::Values(DateEdge{"FirstMoment", FirstDay, true}, DateEdge{"LastMoment", PastLastDay - 1ms, true},
                    DateEdge{"JustBefore", FirstDay - 1ms, false}, DateEdge{"JustAfter", PastLastDay, false},
                    DateEdge{"Year50", OleDate::TimePoint{sys_days{std::chrono::year{50} / 6 / 1}}, false},
                    DateEdge{"Earliest", OleDate::TimePoint::min(), false},
                    DateEdge{"Latest", OleDate::TimePoint::max(), false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Vectors, AreFloatsInComponentOrder) {
    const Bytes wire = Written([](XBinaryWriter& bw) {
        bw.WriteVector(XVector2{1, 2});
        bw.WriteVector(XVector3{3, 4, 5});
    });
    EXPECT_EQ(wire.size(), 20u);
    XBinaryReader br(wire);
    EXPECT_EQ(br.ReadVector2(), (XVector2{1, 2}));
    EXPECT_EQ(br.ReadVector3(), (XVector3{3, 4, 5}));
    // Two and three floats of 4 bytes fill the 20 exactly, so this read runs past the end.
    EXPECT_EQ(br.ReadSingle(), 0.0f);
    EXPECT_FALSE(br.Ok());
}

TEST(FixedWriter, StopsAtTheEndOfItsSpanAndWritesNothingPartial) {
    std::array<std::uint8_t, 5> buf{};
    XBinaryWriter bw{std::span<std::uint8_t>{buf}};
    bw.WriteInt32(0x11223344);
    // One byte is left and two are needed, so not even the low byte 0x66 is stored.
    bw.WriteInt16(0x5566);  // does not fit
    EXPECT_FALSE(bw.Ok());
    EXPECT_EQ(bw.Position(), 4u);
    EXPECT_EQ(buf[4], 0);
    bw.WriteByte(1);  // ignored once failed
    EXPECT_EQ(buf[4], 0);
}

TEST(FixedWriter, SeekBackOverwrites) {
    std::array<std::uint8_t, 4> buf{};
    XBinaryWriter bw{std::span<std::uint8_t>{buf}};
    bw.WriteUInt16(0), bw.WriteUInt16(0xBEEF);
    // Overwriting a placeholder fills in a value known only later. Size stays at 4 although the
    // position is only 2 after the write.
    bw.Seek(0);
    bw.WriteUInt16(4);
    EXPECT_TRUE(bw.Ok());
    EXPECT_EQ(bw.Size(), 4u);
    EXPECT_EQ(buf, (std::array<std::uint8_t, 4>{4, 0, 0xEF, 0xBE}));
    bw.Seek(5);
    EXPECT_FALSE(bw.Ok());
}

TEST(ReadExact, RejectsTrailingAndMissingBytes) {
    Pair p;
    // The six bytes are a = 1, an empty text's count and its terminator. One byte more is as wrong
    // as one less, because the record must use up the whole input.
    EXPECT_TRUE(ReadExact(Bytes{1, 0, 0, 0, 0, 0}, p));
    EXPECT_FALSE(ReadExact(Bytes{1, 0, 0, 0, 0, 0, 9}, p));
    EXPECT_FALSE(ReadExact(Bytes{1, 0, 0, 0, 0}, p));
}

}  // namespace
