/*
 * Pins down how StringUtil::Format turns a composite format and its arguments into text. One
 * parameterized suite compares well-formed formats with their exact results; the other passes
 * broken ones the arguments 1 and 2 and reads the log through a LogCapture. The enums and the
 * streamable struct serve as arguments, and a macro between the two unnamed namespace blocks gives
 * Suit its names. Plain tests cover the shared constants, the call forms, long results and
 * non-finite numbers.
 */
#include "shell/StringUtil.h"

#include <cmath>
#include <limits>
#include <memory>
#include <mutex>
#include <vector>

#include <gtest/gtest.h>

#include "base/Log.h"
#include "shell/StringConst.h"
#include "support/LogCapture.h"

namespace {

// Values differ from positions, with a gap and a negative, so a lookup by position would print the
// wrong name: Spades is second but has the value 5.
enum class Suit { Hearts, Spades = 5, Clubs = -2 };
// Gets no name list, so it prints as a number; with its one-byte base, 7 must still appear as a
// digit and not as a character.
enum class Unnamed : std::uint8_t { A = 7 };

struct Point {
    int x, y;
};
// Shares Point's namespace so that argument-dependent lookup finds it from inside the formatting
// templates.
std::ostream& operator<<(std::ostream& os, const Point& p) {
    return os << "(" << p.x << "," << p.y << ")";
}

}  // namespace

DORVANI_ENUM_NAMES(Suit, Hearts, Spades, Clubs)

namespace {

struct FormatCase {
    std::string format;
    std::vector<FormatArg> args;
    std::string want;
    // GoogleTest finds this by argument-dependent lookup and shows a failing case by its format
    // instead of its raw bytes.
    friend void PrintTo(const FormatCase& c, std::ostream* os) { *os << '"' << c.format << '"'; }
};

class Formatting : public testing::TestWithParam<FormatCase> {};

TEST_P(Formatting, ReplacesPlaceholders) {
    const auto& c = GetParam();
    EXPECT_EQ(StringUtil::Format(c.format, c.args), c.want) << c.format;
}

// Doubled braces are literals, so {{0}} uses no argument. Halves round up here: 1234.5 gives 1,235
// and 2.25 gives 2.3. In {0,0:00} the width 0 pads nothing and 00 asks for at least two digits, so
// 3 becomes 03 while 123 stays whole. The smallest int64 has no positive counterpart in its type,
// so plain negation cannot produce its digits.
INSTANTIATE_TEST_SUITE_P(
    Composite, Formatting,
    testing::Values(
        FormatCase{"{0} : {1}", {"Coins", 12}, "Coins : 12"}, FormatCase{"{1}{0}{1}", {"a", "b"}, "bab"},
        FormatCase{"{{0}} is {0}", {5}, "{0} is 5"}, FormatCase{"}}{{", {}, "}{"},
        FormatCase{"no placeholders", {1}, "no placeholders"}, FormatCase{"{0:n0}", {1234567}, "1,234,567"},
        FormatCase{"{0:n0}", {0}, "0"}, FormatCase{"{0:n0}", {-1234}, "-1,234"},
        FormatCase{"{0:n0}", {999}, "999"}, FormatCase{"{0:n0}", {1234.5}, "1,235"},
        FormatCase{"{0:N2}", {1234.5}, "1,234.50"},
        FormatCase{"{0:n0}", {std::numeric_limits<std::int64_t>::min()}, "-9,223,372,036,854,775,808"},
        FormatCase{"{0,0:00}", {3}, "03"}, FormatCase{"{0,0:00}", {123}, "123"},
        FormatCase{"{0:00}", {-5}, "-05"}, FormatCase{"{0:0.00}", {3.14159}, "3.14"},
        FormatCase{"{0:#,##0}", {1234567}, "1,234,567"}, FormatCase{"{0:D3}", {7}, "007"},
        FormatCase{"{0:X4}", {255}, "00FF"}, FormatCase{"{0:F1}", {2.25f}, "2.3"},
        FormatCase{"{0,5}|{1,-4}|", {"ab", 7}, "   ab|7   |"},
        FormatCase{"{0:n0}", {"text"}, "text"},  // a text ignores its number format
        FormatCase{"{0}", {true}, "True"}, FormatCase{"{0}", {'x'}, "x"}, FormatCase{"{0}", {0.1f}, "0.1"},
        FormatCase{"{0}", {2.5}, "2.5"}, FormatCase{"{0}", {std::uint8_t{200}}, "200"},
        FormatCase{"{0}", {Suit::Spades}, "Spades"}, FormatCase{"{0}", {Suit::Clubs}, "Clubs"},
        FormatCase{"{0}", {static_cast<Suit>(42)}, "42"},  // a value with no name shows its number
        FormatCase{"{0}", {Unnamed::A}, "7"}, FormatCase{"{0}", {Point{1, 2}}, "(1,2)"}));

TEST(StringConstFormats, MoneyGroupsDigitsAndTimePadsBothNumbers) {
    EXPECT_EQ(StringUtil::Format(StringConst::MONEY_FORMAT, 1234567), "1,234,567");
    EXPECT_EQ(StringUtil::Format(StringConst::MONEY_FORMAT, 0), "0");
    EXPECT_EQ(StringUtil::Format(StringConst::TIME_FORMAT, 3, 7), "03 : 07");
    EXPECT_EQ(StringUtil::Format(StringConst::TIME_FORMAT, 12, 59), "12 : 59");
}

TEST(StringUtilFormat, TakesEveryArityAndAnArgumentsArray) {
    EXPECT_EQ(StringUtil::Format("{0}", 1), "1");
    EXPECT_EQ(StringUtil::Format("{0}{1}", 1, 2), "12");
    EXPECT_EQ(StringUtil::Format("{0}{1}{2}", 1, 2, 3), "123");
    // The vector stands for the whole argument list, so {1} reaches its second element.
    const std::vector<FormatArg> args{"a", 2, 3.5, Suit::Hearts};
    EXPECT_EQ(StringUtil::Format("{0}{1}{2}{3}", args), "a23.5Hearts");
    EXPECT_EQ(StringUtil::Format("{{none}}"), "{none}");
    const std::string text = "kept";
    EXPECT_EQ(StringUtil::Format("{0}", text), "kept");
}

struct MalformedCase {
    std::string format;
    std::string want;  // each bad piece stays as written
    friend void PrintTo(const MalformedCase& c, std::ostream* os) { *os << '"' << c.format << '"'; }
};

class MalformedFormat : public testing::TestWithParam<MalformedCase> {};

TEST_P(MalformedFormat, LogsAnErrorAndKeepsTheBadPiece) {
    testsupport::LogCapture capture(base::Channels::INFO);
    EXPECT_EQ(StringUtil::Format(GetParam().format, 1, 2), GetParam().want);
    ASSERT_EQ(capture.Lines().size(), 1u);
    EXPECT_NE(capture.Lines()[0].find("StringUtil.Format"), std::string::npos);
}

// With two arguments, {2} is one past the end. In "{0 {1}" the unclosed piece is kept and reading
// resumes at the next brace, giving "{0 2". An index too large for 32 bits must be refused, not
// wrapped, and the good placeholder before it still gives 1.
INSTANTIATE_TEST_SUITE_P(Errors, MalformedFormat,
                         testing::Values(MalformedCase{"{2}", "{2}"}, MalformedCase{"a } b {0}", "a } b 1"},
                                         MalformedCase{"{0", "{0"}, MalformedCase{"{0 {1}", "{0 2"},
                                         MalformedCase{"{x}", "{x}"}, MalformedCase{"{}", "{}"},
                                         MalformedCase{"{0,}", "{0,}"}, MalformedCase{"{0:}", "{0:}"},
                                         MalformedCase{"{0:Q}", "{0:Q}"},
                                         MalformedCase{"{0:n0} {99999999999}", "1 {99999999999}"},
                                         MalformedCase{"{-1}", "{-1}"}));

TEST(StringUtilFormat, WellFormedFormatsLogNothing) {
    testsupport::LogCapture capture(base::Channels::INFO);
    StringUtil::Format("{0:n0} {1,0:00} {{}}", 1, 2);
    EXPECT_TRUE(capture.Lines().empty());
}

TEST(StringUtilFormat, LongResultsGrowPastTheBuffer) {
    const std::string big(1000, 'x');
    EXPECT_EQ(StringUtil::Format("{0}{0}", big), big + big);
}

// Infinity and NaN have no digits to group or pad, so the number format is dropped.
TEST(StringUtilFormat, NonFiniteNumbersShowTheirDefaultText) {
    EXPECT_EQ(StringUtil::Format("{0:n0}", std::numeric_limits<double>::infinity()), "inf");
    EXPECT_EQ(StringUtil::Format("{0:00}", std::nan("")), "nan");
}

}  // namespace
