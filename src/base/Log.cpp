#include "base/Log.h"

#include <chrono>
#include <ctime>
#include <iterator>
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

constexpr const char* TextPattern = "%H:%M:%S.%e %^%-5l%$ [%n] %v";

// Appends `text` as the inside of a JSON string: quotes, backslashes and control characters
// escaped, and bytes that are not UTF-8 replaced, so a peer's bytes in a message never break a line.
void AppendJsonString(std::string_view text, spdlog::memory_buf_t& out) {
    auto put = [&](std::string_view piece) { out.append(piece.data(), piece.data() + piece.size()); };
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '"' || c == '\\') {
            const char pair[2] = {'\\', static_cast<char>(c)};
            put({pair, 2});
            ++i;
        } else if (c < 0x20 || c == 0x7F) {
            put(fmt::format("\\u{:04x}", c));
            ++i;
        } else if (c < 0x80) {
            put({&text[i], 1});
            ++i;
        } else {
            // The length of a well-formed sequence, or 0.
            std::size_t n = c >= 0xC2 && c <= 0xDF   ? 2
                            : c >= 0xE0 && c <= 0xEF ? 3
                            : c >= 0xF0 && c <= 0xF4 ? 4
                                                     : 0;
            if (n && i + n <= text.size()) {
                for (std::size_t k = 1; k < n; ++k)
                    if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) n = 0;
                if (n == 3) {
                    const auto c1 = static_cast<unsigned char>(text[i + 1]);
                    if ((c == 0xE0 && c1 < 0xA0) || (c == 0xED && c1 > 0x9F)) n = 0;  // overlong, surrogate
                } else if (n == 4) {
                    const auto c1 = static_cast<unsigned char>(text[i + 1]);
                    if ((c == 0xF0 && c1 < 0x90) || (c == 0xF4 && c1 > 0x8F)) n = 0;
                }
            } else {
                n = 0;
            }
            if (n) {
                put(text.substr(i, n));
                i += n;
            } else {
                put("\xEF\xBF\xBD");
                ++i;
            }
        }
    }
}

class JsonFormatter final : public spdlog::formatter {
public:
    explicit JsonFormatter(std::string fields) : m_fields(std::move(fields)) {}

    void format(const spdlog::details::log_msg& msg, spdlog::memory_buf_t& dest) override {
        const auto since = msg.time.time_since_epoch();
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(since).count() % 1000;
        const std::time_t seconds = std::chrono::system_clock::to_time_t(msg.time);
        std::tm utc{};
        gmtime_r(&seconds, &utc);
        fmt::format_to(std::back_inserter(dest),
                       "{{\"time\":\"{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:03}Z\",\"level\":\"",
                       utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec,
                       ms);
        const auto level = spdlog::level::to_string_view(msg.level);
        dest.append(level.data(), level.data() + level.size());
        fmt::format_to(std::back_inserter(dest), "\",\"channel\":\"");
        AppendJsonString({msg.logger_name.data(), msg.logger_name.size()}, dest);
        fmt::format_to(std::back_inserter(dest), "\",\"message\":\"");
        AppendJsonString({msg.payload.data(), msg.payload.size()}, dest);
        fmt::format_to(std::back_inserter(dest), "\",\"fields\":{{{}}}}}\n", m_fields);
    }

    std::unique_ptr<spdlog::formatter> clone() const override {
        return std::make_unique<JsonFormatter>(m_fields);
    }

private:
    std::string m_fields;  // the inside of the fields object, already escaped
};

struct LogState {
    std::mutex mutex;
    // Empty: the text pattern. Otherwise the JSON fields, already escaped.
    std::optional<std::string> jsonFields;

    void Format(spdlog::logger& logger) const {
        if (jsonFields)
            logger.set_formatter(std::make_unique<JsonFormatter>(*jsonFields));
        else
            logger.set_pattern(TextPattern);
    }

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
    s.Format(*logger);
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
        sink = std::make_shared<spdlog::sinks::basic_file_sink_mt>(path);
    } catch (const spdlog::spdlog_ex&) {
        return false;
    }
    s.sinks.push_back(sink);
    for (auto& [name, logger] : s.loggers) {
        logger->sinks().push_back(sink);
        s.Format(*logger);
    }
    return true;
}

bool SetLogFormat(std::string_view format, std::vector<std::pair<std::string, std::string>> fields) {
    if (format != "text" && format != "json") return false;
    auto& s = State();
    std::lock_guard lock(s.mutex);
    if (format == "text") {
        s.jsonFields.reset();
    } else {
        spdlog::memory_buf_t inside;
        for (const auto& [key, value] : fields) {
            if (inside.size()) inside.push_back(',');
            inside.push_back('"');
            AppendJsonString(key, inside);
            inside.append(std::string_view("\":\""));
            AppendJsonString(value, inside);
            inside.push_back('"');
        }
        s.jsonFields = fmt::to_string(inside);
    }
    for (auto& [name, logger] : s.loggers) s.Format(*logger);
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
