/*
 * Hands out one spdlog logger per channel name, all writing to a shared set of sinks. Loggers are
 * made on first request and kept, and each copies the sink list when made, so later level and sink
 * changes are applied both to the shared state, for loggers to come, and to the existing loggers.
 * One mutex guards that shared state.
 */
#include "runtime/Log.h"

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

namespace rt {
namespace {

struct LogState {
    std::mutex mutex;
    std::vector<spdlog::sink_ptr> sinks{std::make_shared<spdlog::sinks::stderr_color_sink_mt>()};
    std::map<std::string, std::shared_ptr<spdlog::logger>, std::less<>> loggers;
    spdlog::level::level_enum level = spdlog::level::info;
};

LogState& State() {
    // Built on the first call, so logging works even from the initialisers of other static
    // objects.
    static LogState state;
    return state;
}

}  // namespace

std::shared_ptr<spdlog::logger> Logger(std::string_view channel) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    if (auto it = s.loggers.find(channel); it != s.loggers.end()) return it->second;
    auto logger = std::make_shared<spdlog::logger>(std::string(channel), s.sinks.begin(), s.sinks.end());
    logger->set_level(s.level);
    logger->set_pattern("%H:%M:%S.%e %^%-5l%$ [%n] %v");
    s.loggers.emplace(std::string(channel), logger);
    return logger;
}

void SetLogLevel(std::string_view level) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.level = spdlog::level::from_str(std::string(level));
    for (auto& [name, logger] : s.loggers) logger->set_level(s.level);
}

void AddLogFile(const std::string& path) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    // The file sink is made before either list is touched; if opening the file throws, the logging
    // setup stays as it was.
    auto sink = std::make_shared<spdlog::sinks::basic_file_sink_mt>(path);
    s.sinks.push_back(sink);
    for (auto& [name, logger] : s.loggers) logger->sinks().push_back(sink);
}

}  // namespace rt
