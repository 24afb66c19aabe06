/*
 * Table-driven checks of the number and colour parsers in Util, followed by direct checks of the
 * UTF-8 conversion in StringHelpers. Each table feeds its rows one by one to the TEST_P body of
 * its suite, which calls the parser and compares the result with the row's expected value. The
 * parsers have no separate error result: odd input shows in the value itself, as an unusual sum,
 * NaN or white.
 */
#include "shell/Util.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "base/StringHelpers.h"

namespace {

struct IntCase {
    std::string text;
    std::int32_t want;
    // gtest finds this friend by argument-dependent lookup when it prints a parameter; without it
    // a failing row would be shown as raw bytes instead of its text.
    friend void PrintTo(const IntCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }
};

class FastParseInt : public testing::TestWithParam<IntCase> {};

TEST_P(FastParseInt, CountsEveryCharacterButMinusAsADigit) {
    EXPECT_EQ(Util::FastParseInt(GetParam().text), GetParam().want) << GetParam().text;
}

// Each character takes the total to total * 10 + (code - 48), and a minus adds no digit but sets
// the sign. So "1" with U+00E9 gives 10 + 233 - 48 = 195. The emoji row goes through 10 + 55357 -
// 48 = 55319, then 553190 + 56832 - 48 = 609974.
INSTANTIATE_TEST_SUITE_P(
    Table, FastParseInt,
    testing::Values(IntCase{"", 0}, IntCase{"0", 0}, IntCase{"42", 42}, IntCase{"-12", -12},
                    IntCase{"1-2", -12},  // a minus anywhere makes it negative
                    IntCase{"12a", 169},  // 1*100 + 2*10 + ('a' - '0')
                    IntCase{"2147483647", 2147483647},
                    IntCase{"2147483648", std::numeric_limits<std::int32_t>::min()},  // wraps
                    IntCase{"-", 0},
                    // a character is one code, not one per UTF-8 byte: U+00E9 counts 0xE9 - 48
                    IntCase{"1\xC3\xA9", 10 + 0xE9 - 48},
                    // beyond the basic plane a character counts as its two UTF-16 units
                    IntCase{"1\xF0\x9F\x98\x80", (10 + 0xD83D - 48) * 10 + 0xDE00 - 48},
                    IntCase{"1\xFF", 10 + 0xFF - 48}));  // a stray byte counts as itself

struct FloatCase {
    std::string text;
    float want;  // NaN means "not a number"
    friend void PrintTo(const FloatCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }
};

class FastParseFloat : public testing::TestWithParam<FloatCase> {};

TEST_P(FastParseFloat, ReadsDigitsAndOnePoint) {
    const float got = Util::FastParseFloat(GetParam().text);
    // NaN compares unequal even to itself, so these rows need isnan rather than an equality check.
    if (std::isnan(GetParam().want)) {
        EXPECT_TRUE(std::isnan(got)) << GetParam().text << " gave " << got;
    } else {
        EXPECT_FLOAT_EQ(got, GetParam().want) << GetParam().text;
    }
}

constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

// Spaces are skipped even between digits, so " 1 5 " is 15, and text with no digits left is 0. A
// minus counts only in front: "1-2" is NaN here, while FastParseInt reads it as -12. A second
// point, a plus sign or an exponent also gives NaN.
INSTANTIATE_TEST_SUITE_P(Table, FastParseFloat,
                         testing::Values(FloatCase{"", 0}, FloatCase{"3.25", 3.25f}, FloatCase{" 1 5 ", 15},
                                         FloatCase{"1.2.3", NaN}, FloatCase{"-0.5", -0.5f},
                                         FloatCase{"7.", 7}, FloatCase{".5", 0.5f}, FloatCase{"1-2", NaN},
                                         FloatCase{"+1", NaN}, FloatCase{"1e3", NaN}, FloatCase{"   ", 0},
                                         FloatCase{"0.001", 0.001f}));

struct ColorCase {
    std::string cell;
    rt::Color want;
    friend void PrintTo(const ColorCase& c, std::ostream* os) { *os << '"' << c.cell << '"'; }
};

class GetColor : public testing::TestWithParam<ColorCase> {};

TEST_P(GetColor, ReadsSixHexDigitsOpaque) {
    const rt::Color got = Util::GetColor(GetParam().cell);
    const rt::Color& want = GetParam().want;
    EXPECT_FLOAT_EQ(got.r, want.r) << GetParam().cell;
    EXPECT_FLOAT_EQ(got.g, want.g) << GetParam().cell;
    EXPECT_FLOAT_EQ(got.b, want.b) << GetParam().cell;
    EXPECT_FLOAT_EQ(got.a, want.a) << GetParam().cell;
}

constexpr rt::Color White{1, 1, 1, 1};

// Either letter case is accepted, and each pair of digits is divided by 255: 2F is 47 / 255, about
// 0.184. Text that is too short, too long, prefixed with # or not hexadecimal comes back as white.
INSTANTIATE_TEST_SUITE_P(Table, GetColor,
                         testing::Values(ColorCase{"FF0000", {1, 0, 0, 1}}, ColorCase{"ff0000", {1, 0, 0, 1}},
                                         ColorCase{"2F80ED", {0x2F / 255.f, 0x80 / 255.f, 0xED / 255.f, 1}},
                                         ColorCase{"", White}, ColorCase{"GG0000", White},
                                         ColorCase{"#FF0000", White}, ColorCase{"F00", White},
                                         ColorCase{"F", White},  // "#FFF": white in the short form
                                         ColorCase{"FF00000", White}));

TEST(StringHelpers, TextBecomesUtf8WithoutAByteOrderMark) {
    using Bytes = std::vector<std::uint8_t>;
    EXPECT_EQ(StringHelpers::StringToUTF8ByteArray(std::string_view("ab")), (Bytes{'a', 'b'}));
    EXPECT_EQ(StringHelpers::StringToUTF8ByteArray(std::string_view("\xEF\xBB\xBFz")), (Bytes{'z'}));
    EXPECT_EQ(StringHelpers::StringToUTF8ByteArray(std::u16string_view(u"\uAC00")),
              (Bytes{0xEA, 0xB0, 0x80}));
    // In UTF-16 this character is the pair D83D DE00; the two units must be joined into one
    // four-byte sequence, not encoded separately.
    EXPECT_EQ(StringHelpers::StringToUTF8ByteArray(std::u16string_view(u"\U0001F600")),
              (Bytes{0xF0, 0x9F, 0x98, 0x80}));
    // A high surrogate with no low one after it becomes U+FFFD, the bytes EF BF BD, and the letter
    // behind it is kept. The array has no terminating zero, so the view needs its length of 2.
    const char16_t lone[] = {0xD800, u'a'};
    EXPECT_EQ(StringHelpers::StringToUTF8ByteArray(std::u16string_view(lone, 2)),
              (Bytes{0xEF, 0xBF, 0xBD, 'a'}));
}

}  // namespace
