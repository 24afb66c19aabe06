#pragma once
// Collects the lines one log channel writes while the capture lives, for tests that check what
// reached the log (or that something did not).
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <spdlog/sinks/base_sink.h>

#include "base/Log.h"

namespace testsupport {

class LogCapture {
public:
    explicit LogCapture(base::LogChannel channel) : m_logger(base::Logger(channel)) {
        m_logger->sinks().push_back(m_sink);
    }
    ~LogCapture() { m_logger->sinks().pop_back(); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> Lines() const {
        std::lock_guard lock(m_sink->linesMutex);
        return m_sink->lines;
    }

private:
    struct Sink : spdlog::sinks::base_sink<std::mutex> {
        mutable std::mutex linesMutex;
        std::vector<std::string> lines;

    protected:
        void sink_it_(const spdlog::details::log_msg& msg) override {
            std::lock_guard lock(linesMutex);
            lines.emplace_back(msg.payload.data(), msg.payload.size());
        }
        void flush_() override {}
    };

    std::shared_ptr<spdlog::logger> m_logger;
    std::shared_ptr<Sink> m_sink = std::make_shared<Sink>();
};

}  // namespace testsupport
