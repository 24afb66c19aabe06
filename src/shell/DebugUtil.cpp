/*
 * Writes a finished line to the channel's spdlog logger at the matching level.
 */
#include "shell/DebugUtil.h"

#include "base/Log.h"

void DebugUtil::WriteLine(LogChannel channel, Level level, std::string_view line) {
    const auto logger = base::Logger(channel);
    // Passed as a string view, the line is not formatted again, so braces in it stay.
    const spdlog::string_view_t text(line.data(), line.size());
    switch (level) {
        case Level::Info:
            logger->log(spdlog::source_loc{}, spdlog::level::info, text);
            break;
        case Level::Warning:
            logger->log(spdlog::source_loc{}, spdlog::level::warn, text);
            break;
        case Level::Error:
            logger->log(spdlog::source_loc{}, spdlog::level::err, text);
            break;
    }
}
