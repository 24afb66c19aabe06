#pragma once
// The runtime's spelling of the one log (base/Log.h): a channel named by its text.
// Call sites move to base::Logger with a declared channel.
#include <string_view>

#include "base/Log.h"

namespace rt {

inline std::shared_ptr<spdlog::logger> Logger(std::string_view channel) {
    return base::Logger(base::LogChannel{channel});
}
inline bool SetLogLevel(std::string_view level) {
    return base::SetLogLevel(level);
}
inline bool AddLogFile(const std::string& path) {
    return base::AddLogFile(path);
}

}  // namespace rt
