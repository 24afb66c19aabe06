#pragma once
// The one log of every program (client, server, tools): typed channels per subsystem, all writing
// to one sink set so that a run's log reads in order. Levels are switchable at run time, for all
// channels or for one.
//
//     inline constexpr base::LogChannel SESSION{"SESSION"};
//     base::Logger(SESSION)->info("{} signed in", who);
//
// The sinks and levels are the process's one piece of shared configuration; they hold no game
// state, so several servers or runtimes in one process share them harmlessly.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <spdlog/logger.h>

namespace base {

// A subsystem's channel. Channels are declared as constants, never spelled at the call site.
struct LogChannel {
    std::string_view name;
};

// The client's channels; the server and tools declare their own beside their code.
namespace Channels {
inline constexpr LogChannel NET{"NET"};
inline constexpr LogChannel SEND{"SEND"};
inline constexpr LogChannel RECV{"RECV"};
inline constexpr LogChannel INFO{"INFO"};
inline constexpr LogChannel RUNTIME{"RUNTIME"};
inline constexpr LogChannel RENDER{"RENDER"};
inline constexpr LogChannel AUDIO{"AUDIO"};
}  // namespace Channels

// The logger of one channel; created on first use with the shared sinks and the current level.
std::shared_ptr<spdlog::logger> Logger(LogChannel channel);

// Applies to every channel, now and later: "trace", "debug", "info", "warn", "error", "off".
// False (and nothing changed) for an unknown level name.
bool SetLogLevel(std::string_view level);
// Applies to one channel only, now and later; overrides the level for all.
bool SetChannelLevel(LogChannel channel, std::string_view level);

// Adds a file sink to every channel, now and later. False when the file cannot be opened.
bool AddLogFile(const std::string& path);

// "text" (the default: "12:00:00.000 info  [CHANNEL] message") or "json": one object a line,
//     {"time":"2027-01-04T12:00:00.000Z","level":"info","channel":"SESSION","message":"...",
//      "fields":{...}}
// for log collectors. `fields` are the process's own (a server's name and id), the same on every
// line. Applies to every sink and channel, now and later. False for an unknown format name.
bool SetLogFormat(std::string_view format, std::vector<std::pair<std::string, std::string>> fields = {});

// Outside text (a peer's bytes, a downloaded field) as it may go into a log line: at most
// `limit` bytes, control characters shown as '?', and "..." when it was cut.
std::string Excerpt(std::string_view text, std::size_t limit = 64);

}  // namespace base
