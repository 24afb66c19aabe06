/*
 * Keeps one process-wide table of named loggers that share a single set of sinks, starting with
 * coloured stderr. Loggers are built on demand and cached, so a setting has to reach both the
 * loggers that exist and those created later. The setters therefore store the new value in the
 * shared state and also push it into the cached loggers. One mutex guards that state; it is not
 * recursive, so code holding it must not call back into Logger or the setters.
 */
#include "base/Log.h"

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

namespace base {
namespace {

struct LogState {
    std::mutex mutex;
    std::vector<spdlog::sink_ptr> sinks{std::make_shared<spdlog::sinks::stderr_color_sink_mt>()};
    std::map<std::string, std::shared_ptr<spdlog::logger>, std::less<>> loggers;
    std::map<std::string, spdlog::level::level_enum, std::less<>> channelLevels;
    spdlog::level::level_enum level = spdlog::level::info;

    // The caller must hold the mutex. A channel's own level wins over the general one.
    spdlog::level::level_enum LevelOf(std::string_view channel) const {
        auto it = channelLevels.find(channel);
        return it == channelLevels.end() ? level : it->second;
    }
};

LogState& State() {
    static LogState state;
    return state;
}

// Gives nothing for an unknown name, so a mistyped level cannot silence the log; only a literal
// "off" yields off.
std::optional<spdlog::level::level_enum> ParseLevel(std::string_view name) {
    const auto level = spdlog::level::from_str(std::string(name));
    // from_str answers "off" for every name it does not know.
    if (level == spdlog::level::off && name != "off") return std::nullopt;
    return level;
}

}  // namespace

std::shared_ptr<spdlog::logger> Logger(LogChannel channel) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    if (auto it = s.loggers.find(channel.name); it != s.loggers.end()) return it->second;
    auto logger = std::make_shared<spdlog::logger>(std::string(channel.name), s.sinks.begin(), s.sinks.end());
    logger->set_level(s.LevelOf(channel.name));
    logger->set_pattern("%H:%M:%S.%e %^%-5l%$ [%n] %v");
    s.loggers.emplace(std::string(channel.name), logger);
    return logger;
}

bool SetLogLevel(std::string_view level) {
    const auto parsed = ParseLevel(level);
    if (!parsed) return false;
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.level = *parsed;
    // Going through LevelOf keeps overrides: with NET set to "debug", a general "error" leaves NET
    // at debug.
    for (auto& [name, logger] : s.loggers) logger->set_level(s.LevelOf(name));
    return true;
}

bool SetChannelLevel(LogChannel channel, std::string_view level) {
    const auto parsed = ParseLevel(level);
    if (!parsed) return false;
    auto& s = State();
    std::lock_guard lock(s.mutex);
    // Stored even when the channel has no logger yet; Logger picks it up on creation.
    s.channelLevels[std::string(channel.name)] = *parsed;
    if (auto it = s.loggers.find(channel.name); it != s.loggers.end()) it->second->set_level(*parsed);
    return true;
}

bool AddLogFile(const std::string& path) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    spdlog::sink_ptr sink;
    try {
        // Opening comes before any list is touched, so a failure changes nothing.
        sink = std::make_shared<spdlog::sinks::basic_file_sink_mt>(path);
    } catch (const spdlog::spdlog_ex&) {
        return false;
    }
    s.sinks.push_back(sink);
    for (auto& [name, logger] : s.loggers) logger->sinks().push_back(sink);
    return true;
}

std::string Excerpt(std::string_view text, std::size_t limit) {
    const bool cut = text.size() > limit;
    std::string out(text.substr(0, limit));
    for (char& c : out) {
        // The cast matters where char is signed: a UTF-8 byte such as 0xC3 would be negative and
        // turn into '?'.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    }
    if (cut) out += "...";
    return out;
}

}  // namespace base
