#pragma once
// Game code's log: one line per call at information, warning or error level.
//
//     DebugUtil::Log("Scene_Lobby loaded");                       // channel "INFO"
//     DebugUtil::Log("Download attempt {0}", attempt);             // formatted by StringUtil::Format
//     DebugUtil::Log(DebugUtil::SEND, "CS_LOGIN_REQ uid={0}", uid); // channel named first
//     DebugUtil::Error(DebugUtil::NET, "Socket error {0}", code);
//
// A line goes to the channel given as the first argument, a base::LogChannel; without one it
// goes to "INFO". This is the game code's face of the one log (base/Log.h): same channels,
// levels and sinks.
// With no arguments after the text, the text is written as it stands (braces included); with
// arguments it is a StringUtil::Format format.
#include <string_view>

#include "base/Log.h"
#include "shell/StringUtil.h"

class DebugUtil {
public:
    using LogChannel = base::LogChannel;

    static constexpr LogChannel NET = base::Channels::NET;
    static constexpr LogChannel SEND = base::Channels::SEND;
    static constexpr LogChannel RECV = base::Channels::RECV;
    static constexpr LogChannel INFO = base::Channels::INFO;

    enum class Level { Info, Warning, Error };

    template <typename... Args>
    static void Log(std::string_view text, const Args&... args) {
        Write(INFO, Level::Info, text, args...);
    }
    template <typename... Args>
    static void Log(LogChannel channel, std::string_view text, const Args&... args) {
        Write(channel, Level::Info, text, args...);
    }
    template <typename... Args>
    static void Warning(std::string_view text, const Args&... args) {
        Write(INFO, Level::Warning, text, args...);
    }
    template <typename... Args>
    static void Warning(LogChannel channel, std::string_view text, const Args&... args) {
        Write(channel, Level::Warning, text, args...);
    }
    template <typename... Args>
    static void Error(std::string_view text, const Args&... args) {
        Write(INFO, Level::Error, text, args...);
    }
    template <typename... Args>
    static void Error(LogChannel channel, std::string_view text, const Args&... args) {
        Write(channel, Level::Error, text, args...);
    }

    // Writes one finished line.
    static void WriteLine(LogChannel channel, Level level, std::string_view line);

private:
    template <typename... Args>
    static void Write(LogChannel channel, Level level, std::string_view text, const Args&... args) {
        if constexpr (sizeof...(Args) == 0) {
            WriteLine(channel, level, text);
        } else {
            WriteLine(channel, level, StringUtil::Format(text, args...));
        }
    }
};
