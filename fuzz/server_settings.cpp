// Any bytes as the server's settings file: the settings either name their problems or are taken;
// taken settings print as a file that reads back to the same settings, and a server started
// with them survives a short session of sign-up, lobby, buddies, a spin and a match with bots.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "ScriptWriter.h"
#include "base/INIProcessor.h"
#include "base/Log.h"
#include "base/StringHelpers.h"
#include "server/RoomModule.h"
#include "server/ServerSettings.h"

namespace {

std::vector<std::uint8_t> SessionScript() {
    fuzzscript::ScriptWriter w;
    w.SignUp("fuzz1", "Fuzzer").Send(CS_LOBBY_ENTER_REQ{}).Send(CS_DAILY_BONUS_REQ{}).Send(CS_SPIN_REQ{});
    w.Send(CS_BUDDIES_LIST_REQ{});
    CS_ROOM_MATCH_REQ match;
    match.iBetIndex = 1;
    match.byMaxPlayer = 2;
    w.Send(match).Wait(0, 30).Send(CS_GAME_LOAD_FIN{}).Wait(0, 30);
    for (int turn = 0; turn < 6; ++turn) w.PlayTurn().Wait(0, 20);
    w.Wait(30, 0).Send(CS_LOBBY_ENTER_REQ{}).SweepIdle();
    return w.bytes;
}

// Text the settings file carries as it stands: no brackets (they read as a section) and no space.
bool Plain(const std::string& text) {
    for (const char c : text)
        if (c == '[' || c == ']' || static_cast<unsigned char>(c) <= ' ' || c == 0x7f) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    base::SetLogLevel("off");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::vector<std::uint8_t> script = SessionScript();
    const std::string text = StringHelpers::DecodeText(std::span<const std::uint8_t>(data, size));
    server::ServerSettings settings;
    if (!settings.Apply(INIProcessor::ReadText(text), {}).empty()) return 0;

    const std::string printed = settings.ToIniText();
    bool plain = true;
    for (const std::string* s :
         {&settings.BindAddress, &settings.PublicHost, &settings.ServerName, &settings.AssetDir,
          &settings.AllowPcIdLogin, &settings.DayZone, &settings.LogLevel, &settings.LogFile})
        plain = plain && (s->empty() || Plain(*s));
    if (plain) {
        server::ServerSettings back;
        if (!back.Apply(INIProcessor::ReadText(printed), {}).empty() || back.ToIniText() != printed)
            __builtin_trap();
    }

    // What the server checks before it starts.
    if (CheckMatchSettings(settings) || !server::ServerClock(settings).Valid()) return 0;
    fuzzscript::Run(script, {}, settings);
    return 0;
}
