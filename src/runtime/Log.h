#pragma once
// Log channels per subsystem ("NET", "SEND", "RECV", "INFO", "RUNTIME", ...), all writing to one sink
// set so that a run's log reads in order. Levels are switchable at run time.
#include <memory>
#include <string_view>

#include <spdlog/logger.h>

namespace rt {

// The logger of one channel; created on first use with the shared sinks and the current level.
std::shared_ptr<spdlog::logger> Logger(std::string_view channel);

// Applies to every channel, now and later: "trace", "debug", "info", "warn", "error", "off".
void SetLogLevel(std::string_view level);

// Adds a file sink (the user's log file) to every channel, now and later.
void AddLogFile(const std::string& path);

}  // namespace rt
