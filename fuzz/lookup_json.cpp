// Any bytes as the live-server lookup's answer (/api/lb): the login's reader refuses it or reads a
// record, and a record written back as the server writes it reads to the same record.
#include <cstddef>
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "base/Log.h"
#include "lobby/LoginState.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    base::SetLogLevel("off");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto info = LoginState::ParseServerInfo(text);
    if (!info) return 0;
    // Backslashes are dropped on reading, so texts that are written with escapes (quotes, control
    // characters, backslashes) do not come back alike.
    for (const std::string* s : {&info->serverName, &info->url, &info->msg})
        for (const char c : *s)
            if (c == '\\' || c == '"' || static_cast<unsigned char>(c) < 0x20) return 0;
    nlohmann::json j;
    j["result"] = info->result;
    j["port"] = info->port;
    j["serverId"] = info->serverId;
    j["serverName"] = info->serverName;
    j["url"] = info->url;
    j["msg"] = info->msg;
    const auto back = LoginState::ParseServerInfo(j.dump());
    if (!back || back->result != info->result || back->port != info->port ||
        back->serverId != info->serverId || back->serverName != info->serverName || back->url != info->url ||
        back->msg != info->msg)
        __builtin_trap();
    return 0;
}
