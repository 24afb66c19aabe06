/*
 * Checks which log lines get through when one channel has its own level, and how text from outside
 * is shortened and cleaned by Excerpt. Both level tests read the result from captures attached to
 * two channels made up for this file.
 */
#include "base/Log.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "support/LogCapture.h"

namespace {

constexpr base::LogChannel Quiet{"TEST_QUIET"};
constexpr base::LogChannel Loud{"TEST_LOUD"};

TEST(Log, AChannelLevelOverridesTheLevelForAllAndAnUnknownNameChangesNothing) {
    testsupport::LogCapture quiet(Quiet), loud(Loud);

    ASSERT_TRUE(base::SetLogLevel("info"));
    // Set after the general level, this leaves Quiet at error while Loud follows info. The two
    // rejected names below must not alter that, or "shown" would be lost or "hidden" would appear.
    ASSERT_TRUE(base::SetChannelLevel(Quiet, "error"));
    EXPECT_FALSE(base::SetLogLevel("chatty"));
    EXPECT_FALSE(base::SetChannelLevel(Loud, "loudest"));

    base::Logger(Quiet)->info("hidden");
    base::Logger(Loud)->info("shown");
    base::Logger(Quiet)->error("shown too");
    EXPECT_EQ(loud.Lines(), (std::vector<std::string>{"shown"}));
    EXPECT_EQ(quiet.Lines(), (std::vector<std::string>{"shown too"}));
}

struct ExcerptCase {
    std::string text;
    std::size_t limit;
    std::string want;
};

class Excerpt : public testing::TestWithParam<ExcerptCase> {};

TEST_P(Excerpt, KeepsOutsideTextShortAndOnOneLine) {
    EXPECT_EQ(base::Excerpt(GetParam().text, GetParam().limit), GetParam().want);
}

// The limit counts kept characters without the dots: "abcdef" with limit 3 becomes "abc...", six
// characters long. Each control character turns into one question mark.
INSTANTIATE_TEST_SUITE_P(OutsideText, Excerpt,
                         testing::Values(ExcerptCase{"short", 64, "short"},  //
                                         ExcerptCase{"abcdef", 3, "abc..."},
                                         ExcerptCase{"a\nb\rc\x1b", 64,
                                                     "a?b?c?"},  // a peer cannot forge log lines
                                         ExcerptCase{"", 4, ""}));

}  // namespace
