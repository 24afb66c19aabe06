// The settings file as the server reads it and as --print-settings writes it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/INIProcessor.h"
#include "server/ServerSettings.h"

namespace {

// The list that comes back holds the problems found, so the tests read an empty list as
// "everything was accepted".
std::vector<std::string> Apply(server::ServerSettings& s, const std::string& text) {
    return s.Apply(INIProcessor::ReadText(text), {});
}

class PrintedSettings : public testing::TestWithParam<const char*> {};

TEST_P(PrintedSettings, ReadBackToTheSameSettings) {
    server::ServerSettings settings;
    ASSERT_TRUE(Apply(settings, GetParam()).empty());
    const std::string printed = settings.ToIniText();
    // The second object starts from the defaults, so a value that is lost in printing or skipped
    // in reading falls back to its default and shows up in the comparison.
    server::ServerSettings back;
    EXPECT_TRUE(Apply(back, printed).empty()) << printed;
    EXPECT_EQ(back.ToIniText(), printed);
    // Two different values could print alike, so the field itself is compared as well, which
    // matters for an empty address set over a default that is not empty.
    EXPECT_EQ(back.BindAddress, settings.BindAddress);
}

INSTANTIATE_TEST_SUITE_P(
    Files, PrintedSettings,
    testing::Values("",                           // the defaults, empty texts among them
                    "[Server]\nBindAddress= \n",  // empty where the default is not
                    "[Server]\nServerName= \nPublicHost=play.example\n[Log]\nLogFile= \n"));

struct PcIdCase {
    const char* value;
    bool taken;
};

class PcIdLoginSetting : public testing::TestWithParam<PcIdCase> {};

TEST_P(PcIdLoginSetting, IsAutoOnOrOffAndNothingElse) {
    server::ServerSettings settings;
    // The blank case yields a line whose key is present and whose value is only a space, and it
    // must be refused like a misspelt word.
    const auto problems = Apply(settings, std::string("[Server]\nAllowPcIdLogin=") + GetParam().value + "\n");
    EXPECT_EQ(problems.empty(), GetParam().taken);
    if (!GetParam().taken) {
        // An assertion, because the next line reads the first problem and must not do so on an
        // empty list.
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_NE(problems[0].find("Server.AllowPcIdLogin"), std::string::npos) << problems[0];
    }
}

INSTANTIATE_TEST_SUITE_P(Values, PcIdLoginSetting,
                         testing::Values(PcIdCase{"auto", true}, PcIdCase{"on", true}, PcIdCase{"off", true},
                                         PcIdCase{"of", false},  // a typo once meant "auto"
                                         PcIdCase{"yes", false}, PcIdCase{" ", false}));

}  // namespace
