/*
 * Checks what DebugUtil hands to the spdlog loggers by hooking a recording sink onto three
 * channels. A test logs through DebugUtil, the sink stores channel, level and text in order of
 * arrival, and the assertions read them back by index. The fixture attaches the sink before the
 * test body and takes it off afterwards.
 */
#include "shell/DebugUtil.h"

#include <memory>
#include <mutex>
#include <vector>

#include <gtest/gtest.h>
#include <spdlog/sinks/base_sink.h>

#include "base/Log.h"

namespace {

struct Line {
    std::string channel;
    spdlog::level::level_enum level;
    std::string text;
};

class Capture : public spdlog::sinks::base_sink<std::mutex> {
public:
    std::vector<Line> lines;

protected:
    void sink_it_(const spdlog::details::log_msg& msg) override {
        // Name and payload are copied because log_msg only holds views that end with the call.
        // base_sink already holds its mutex here.
        lines.push_back({std::string(msg.logger_name.data(), msg.logger_name.size()), msg.level,
                         std::string(msg.payload.data(), msg.payload.size())});
    }
    void flush_() override {}
};

class DebugUtilLines : public testing::Test {
protected:
    void SetUp() override {
        for (auto name : {"INFO", "SEND", "NET"})
            base::Logger(base::LogChannel{name})->sinks().push_back(m_sink);
    }
    void TearDown() override {
        // pop_back drops whichever sink was added last, so a test must not leave another one on
        // these loggers.
        for (auto name : {"INFO", "SEND", "NET"}) base::Logger(base::LogChannel{name})->sinks().pop_back();
    }
    std::shared_ptr<Capture> m_sink = std::make_shared<Capture>();
};

TEST_F(DebugUtilLines, TextGoesToInfoAsItStands) {
    // Without further arguments the text is not a format string, so "{0}" survives.
    DebugUtil::Log("braces {0} stay");
    ASSERT_EQ(m_sink->lines.size(), 1u);
    EXPECT_EQ(m_sink->lines[0].channel, "INFO");
    EXPECT_EQ(m_sink->lines[0].level, spdlog::level::info);
    EXPECT_EQ(m_sink->lines[0].text, "braces {0} stay");
}

TEST_F(DebugUtilLines, ArgumentsAreFormattedAndTheChannelComesFirst) {
    DebugUtil::Warning("Retry {0} of {1}", 2, 3);
    DebugUtil::Log(DebugUtil::SEND, "CS_LOGIN_REQ {0}", "guest");
    DebugUtil::Error(DebugUtil::NET, "Socket error");
    ASSERT_EQ(m_sink->lines.size(), 3u);
    EXPECT_EQ(m_sink->lines[0].level, spdlog::level::warn);
    EXPECT_EQ(m_sink->lines[0].text, "Retry 2 of 3");
    EXPECT_EQ(m_sink->lines[1].channel, "SEND");
    EXPECT_EQ(m_sink->lines[1].text, "CS_LOGIN_REQ guest");
    EXPECT_EQ(m_sink->lines[2].channel, "NET");
    EXPECT_EQ(m_sink->lines[2].level, spdlog::level::err);
}

}  // namespace
