// The settings file as the server reads it and as --print-settings writes it.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "ServerProcess.h"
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

struct BadSetting {
    const char* line;  // "Section.Key=value"
};
class BadLimits : public testing::TestWithParam<BadSetting> {};

// A negative or zero limit used to be taken, switching its defence off without a word.
TEST_P(BadLimits, AreRefusedNamingTheKey) {
    server::ServerSettings settings;
    const std::string line = GetParam().line;
    const auto problems = settings.Apply(INIProcessor::ReadText(""), {line});
    ASSERT_EQ(problems.size(), 1u) << line;
    EXPECT_NE(problems[0].find(line.substr(0, line.find('='))), std::string::npos) << problems[0];
}

INSTANTIATE_TEST_SUITE_P(
    Values, BadLimits,
    testing::Values(
        BadSetting{"Limits.HttpMaxConnections=0"}, BadSetting{"Limits.HttpConnectionsPerAddress=-1"},
        BadSetting{"Limits.HttpMaxHeaders=0"}, BadSetting{"Limits.HttpMaxHeaderBytes=12"},
        BadSetting{"Limits.HttpRequestTimeoutSec=-5"}, BadSetting{"Limits.HttpRequestTimeoutSec=5s"},
        BadSetting{"Limits.HttpMaxBodyBytes=-1"}, BadSetting{"Limits.RegistrationsPerAddress=0"},
        BadSetting{"Limits.RegistrationWindowSec=-60"}, BadSetting{"Limits.FailedRoomJoinsPerAddress=x"},
        BadSetting{"Limits.FailedRoomJoinWindowSec=0"}, BadSetting{"Limits.FailedLoginsPerAddress=-3"},
        BadSetting{"Limits.ConnectionsPerAddress=0"}, BadSetting{"Limits.MaxConnections=-1"},
        BadSetting{"Server.AllowPrivatePicHosts=yes"}));

}  // namespace

namespace {

TEST(LogFormatSetting, IsTextOrJsonAndNothingElse) {
    for (const auto& [value, taken] : std::vector<std::pair<std::string, bool>>{
             {"text", true}, {"json", true}, {"JSON", false}, {"jsonl", false}, {" ", false}}) {
        server::ServerSettings settings;
        const auto problems = Apply(settings, "[Log]\nLogFormat=" + value + "\n");
        EXPECT_EQ(problems.empty(), taken) << value;
        if (!taken) {
            ASSERT_EQ(problems.size(), 1u) << value;
            EXPECT_NE(problems[0].find("Log.LogFormat"), std::string::npos) << problems[0];
        }
    }
}

// A real server's log in JSON: every line of its output past the listening line is one object.
TEST(LogFormatSetting, AServerInJsonWritesOneObjectALine) {
    servertest::TempDir dir;
    {
        servertest::ServerProcess server(dir.path, {"Log.LogFormat=json", "Server.ServerName=Busan"});
        ASSERT_TRUE(server.Running());
        EXPECT_EQ(server.Stop(), 0);
        std::istringstream log(server.Log());
        int objects = 0;
        for (std::string line; std::getline(log, line);) {
            if (line.empty() || line == server.listenLine) continue;
            const auto j = nlohmann::json::parse(line);  // a bad line throws and fails the test
            EXPECT_EQ(j["fields"]["server"], "Busan");
            EXPECT_TRUE(j.contains("time") && j.contains("level") && j.contains("channel") &&
                        j.contains("message"));
            ++objects;
        }
        EXPECT_GE(objects, 2);  // at least the start and the clean stop
    }
}

}  // namespace
