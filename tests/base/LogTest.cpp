#include "base/Log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <random>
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

namespace {

constexpr base::LogChannel Json{"TEST_JSON"};

// Every line a JSON object that a collector can parse, whatever bytes the message holds.
TEST(Log, JsonLinesParseWithTheirChannelLevelMessageAndFields) {
    // A new name each run: the sink appends, and Windows cannot remove the file while it is open.
    const auto file = std::filesystem::temp_directory_path() /
                      ("dorvani-log-" + std::to_string(std::random_device{}()) + ".jsonl");
    ASSERT_TRUE(base::AddLogFile(file.string()));
    ASSERT_TRUE(base::SetLogFormat("json", {{"server", "Seoul \"1\""}, {"serverId", "7"}}));
    EXPECT_FALSE(base::SetLogFormat("xml"));
    base::SetLogLevel("info");
    const std::vector<std::string> messages = {
        "plain",
        "quote \" backslash \\ newline \n tab \t bell \x07",
        "한글 닉네임",
        std::string("cut \xE2\x82 and stray \xFF bytes"),
    };
    for (const auto& m : messages) base::Logger(Json)->warn("{}", m);
    base::Logger(Json)->flush();
    ASSERT_TRUE(base::SetLogFormat("text"));
    base::Logger(Json)->warn("back to text");
    base::Logger(Json)->flush();

    std::ifstream in(file);
    std::vector<nlohmann::json> lines;
    std::string textLine;
    for (std::string line; std::getline(in, line);) {
        if (line.find("TEST_JSON") == std::string::npos) continue;
        if (line.front() != '{') {
            textLine = line;
            continue;
        }
        lines.push_back(nlohmann::json::parse(line));  // throws, and fails the test, on a bad line
    }
    in.close();
    std::error_code ec;
    std::filesystem::remove(file, ec);  // the log still holds it open on Windows: left in the temp folder
    ASSERT_EQ(lines.size(), messages.size());
    for (std::size_t k = 0; k < lines.size(); ++k) {
        EXPECT_EQ(lines[k]["channel"], "TEST_JSON");
        EXPECT_EQ(lines[k]["level"], "warning");
        EXPECT_EQ(lines[k]["fields"]["server"], "Seoul \"1\"");
        EXPECT_EQ(lines[k]["fields"]["serverId"], "7");
        EXPECT_EQ(lines[k]["time"].get<std::string>().size(), std::string("2027-01-04T12:00:00.000Z").size());
    }
    EXPECT_EQ(lines[0]["message"], "plain");
    EXPECT_EQ(lines[1]["message"], messages[1]);
    EXPECT_EQ(lines[2]["message"], "한글 닉네임");
    // Each byte that starts no whole character becomes one replacement character.
    EXPECT_EQ(lines[3]["message"], "cut \xEF\xBF\xBD\xEF\xBF\xBD and stray \xEF\xBF\xBD bytes");
    EXPECT_NE(textLine.find("[TEST_JSON] back to text"), std::string::npos) << textLine;
}

}  // namespace
