#include "server/ServerSettings.h"

#include <charconv>
#include <cstdlib>
#include <sstream>
#include <utility>

#include "base/INIFile.h"

namespace server {

template <class F>
void ServerSettings::ForEach(F&& f) {
    f("Server", "BindAddress", BindAddress);
    f("Server", "ChannelPort", ChannelPort);
    f("Server", "HttpPort", HttpPort);
    f("Server", "PublicHost", PublicHost);
    f("Server", "ServerId", ServerId);
    f("Server", "ServerName", ServerName);
    f("Server", "PacketVersion", PacketVersion);
    f("Server", "AssetDir", AssetDir);
    f("Server", "AllowPcIdLogin", AllowPcIdLogin);
    f("Server", "ClockOffsetSec", ClockOffsetSec);
    f("Server", "DayZone", DayZone);
    f("Server", "AllowPrivatePicHosts", AllowPrivatePicHosts);
    f("Limits", "ConnectionsPerAddress", ConnectionsPerAddress);
    f("Limits", "MaxConnections", MaxConnections);
    f("Limits", "RequestsPerSecond", RequestsPerSecond);
    f("Limits", "RequestBurst", RequestBurst);
    f("Limits", "MaxBodyBytes", MaxBodyBytes);
    f("Limits", "IdleTimeoutSec", IdleTimeoutSec);
    f("Limits", "KeyExchangeTimeoutSec", KeyExchangeTimeoutSec);
    f("Limits", "SignInTimeoutSec", SignInTimeoutSec);
    f("Limits", "KeepAliveIdleSec", KeepAliveIdleSec);
    f("Limits", "KeepAliveIntervalSec", KeepAliveIntervalSec);
    f("Limits", "KeepAliveCount", KeepAliveCount);
    f("Limits", "FailedLoginsPerAddress", FailedLoginsPerAddress);
    f("Limits", "FailedLoginWindowSec", FailedLoginWindowSec);
    f("Limits", "HttpMaxBodyBytes", HttpMaxBodyBytes);
    f("Limits", "HttpMaxConnections", HttpMaxConnections);
    f("Limits", "HttpConnectionsPerAddress", HttpConnectionsPerAddress);
    f("Limits", "HttpMaxHeaders", HttpMaxHeaders);
    f("Limits", "HttpMaxHeaderBytes", HttpMaxHeaderBytes);
    f("Limits", "HttpRequestTimeoutSec", HttpRequestTimeoutSec);
    f("Limits", "RegistrationsPerAddress", RegistrationsPerAddress);
    f("Limits", "RegistrationWindowSec", RegistrationWindowSec);
    f("Limits", "FailedRoomJoinsPerAddress", FailedRoomJoinsPerAddress);
    f("Limits", "FailedRoomJoinWindowSec", FailedRoomJoinWindowSec);
    f("Limits", "MaxSendQueueBytes", MaxSendQueueBytes);
    f("Limits", "CloseLingerSec", CloseLingerSec);
    f("Economy", "StartCoins", StartCoins);
    f("Economy", "StartCrystals", StartCrystals);
    f("Economy", "MaxLevel", MaxLevel);
    f("Economy", "LevelExpStep", LevelExpStep);
    f("Economy", "DailyBonusCoins", DailyBonusCoins);
    f("Economy", "DailyBonusVideos", DailyBonusVideos);
    f("Economy", "AdsCoinViews", AdsCoinViews);
    f("Economy", "AdsCoinWaitSec", AdsCoinWaitSec);
    f("Economy", "AdsCoinReward", AdsCoinReward);
    f("Economy", "AdsCrystalViews", AdsCrystalViews);
    f("Economy", "AdsCrystalWaitSec", AdsCrystalWaitSec);
    f("Economy", "AdsCrystalReward", AdsCrystalReward);
    f("Economy", "SpinFree", SpinFree);
    f("Economy", "SpinFreeWaitSec", SpinFreeWaitSec);
    f("Economy", "SpinVideos", SpinVideos);
    f("Economy", "SpinVideoWaitSec", SpinVideoWaitSec);
    f("Economy", "ComReward2", ComReward2);
    f("Economy", "ComReward3", ComReward3);
    f("Economy", "ComReward4", ComReward4);
    f("Economy", "ComReward5", ComReward5);
    f("Economy", "ComReward6", ComReward6);
    f("Economy", "ComWinExp", ComWinExp);
    f("Economy", "ComLoseExp", ComLoseExp);
    f("Economy", "ComWinScore", ComWinScore);
    f("Economy", "ComLoseScore", ComLoseScore);
    f("Economy", "ComMinGameSec", ComMinGameSec);
    f("Economy", "ComDailyGames", ComDailyGames);
    f("Economy", "MatchWinScore", MatchWinScore);
    f("Economy", "MatchLoseScore", MatchLoseScore);
    f("Match", "TurnWaitSec", MatchTurnWaitSec);
    f("Match", "GraceMs", MatchGraceMs);
    f("Match", "TurnNextWaitMs", MatchTurnNextWaitMs);
    f("Match", "WaitPoints", MatchWaitPoints);
    f("Match", "ChancePriceGem", MatchChancePriceGem);
    f("Match", "BotThinkMs", MatchBotThinkMs);
    f("Match", "ServerPlayMs", MatchServerPlayMs);
    f("Match", "LoadWaitSec", MatchLoadWaitSec);
    f("Match", "BotFillSec", MatchBotFillSec);
    f("Match", "ExpByPlace", MatchExpByPlace);
    f("Match", "GiveUpExp", MatchGiveUpExp);
    f("Match", "Seed", MatchSeed);
    f("Buddies", "MaxBuddies", MaxBuddies);
    f("Buddies", "BuddyPageSize", BuddyPageSize);
    f("Buddies", "MaxPendingRequests", MaxPendingRequests);
    f("Buddies", "MaxSentRequests", MaxSentRequests);
    f("Log", "LogLevel", LogLevel);
    f("Log", "LogFormat", LogFormat);
    f("Log", "LogFile", LogFile);
}

namespace {

// Accepts only text that is a number from its first character to its last, and writes to out only
// on success. An empty text, a leading space, a leading plus sign or a value too large for T
// fails.
template <class T>
bool ParseNumber(std::string_view text, T& out) {
    T value{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops quietly at the first character it cannot use: "30s" gives 30 with end at
    // the "s". Comparing end with the end of the text turns that into a failure.
    if (ec != std::errc{} || end != text.data() + text.size()) return false;
    out = value;
    return true;
}

bool ParseValue(std::string_view text, std::string& out) {
    out = std::string(text);
    return true;
}
bool ParseValue(std::string_view text, int& out) {
    return ParseNumber(text, out);
}
bool ParseValue(std::string_view text, std::int64_t& out) {
    return ParseNumber(text, out);
}
// Reads comma-separated numbers: "500,700" gives 500 from position 0, then start moves to 4 and
// gives 700. One bad part rejects the whole list, and since the parts collect in a local vector,
// the field keeps its earlier list.
bool ParseValue(std::string_view text, std::vector<int>& out) {
    std::vector<int> values;
    std::size_t start = 0;
    // The test is <= so that a trailing comma still gets its turn: for "5," start becomes 2, equal
    // to the size, and the empty part fails as a number. An empty text fails the same way on the
    // first pass.
    while (start <= text.size()) {
        const auto comma = text.find(',', start);
        const auto part = text.substr(start, comma == std::string_view::npos ? text.npos : comma - start);
        int v = 0;
        if (!ParseNumber(part, v)) return false;
        values.push_back(v);
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    if (values.empty()) return false;
    out = std::move(values);
    return true;
}

std::string ToText(const std::string& v) {
    return v;
}
std::string ToText(int v) {
    return std::to_string(v);
}
std::string ToText(std::int64_t v) {
    return std::to_string(v);
}
std::string ToText(const std::vector<int>& v) {
    std::string s;
    // The comma goes before each item but the first, giving "500,700", the form the list parser
    // reads back.
    for (std::size_t i = 0; i < v.size(); ++i) s += (i ? "," : "") + std::to_string(v[i]);
    return s;
}

}  // namespace

std::vector<std::string> ServerSettings::Apply(const INIFile& ini,
                                               const std::vector<std::string>& overrides) {
    std::vector<std::string> problems;
    INIFile merged = ini;
    for (const auto& o : overrides) {
        const auto dot = o.find('.');
        const auto eq = o.find('=');
        if (dot == std::string::npos || eq == std::string::npos || dot > eq) {
            problems.push_back("override \"" + o + "\" is not Section.Key=value");
            continue;
        }
        merged.SetValue(o.substr(0, dot), o.substr(dot + 1, eq - dot - 1), o.substr(eq + 1));
    }
    ForEach([&](std::string_view section, std::string_view key, auto& field) {
        const auto value = merged.GetValue(section, key);
        if (!value) return;
        if (!ParseValue(*value, field))
            problems.push_back(std::string(section) + "." + std::string(key) + ": bad value \"" + *value +
                               "\"");
    });
    // Any other word would silently mean "auto", which allows desktop-id logins on loopback.
    for (const auto& [key, value] :
         {std::pair<const char*, const std::string*>{"AllowPcIdLogin", &AllowPcIdLogin},
          {"AllowPrivatePicHosts", &AllowPrivatePicHosts}})
        if (*value != "auto" && *value != "on" && *value != "off")
            problems.push_back(std::string("Server.") + key + ": bad value \"" + *value +
                               "\" (auto, on or off)");
    // A negative or zero limit would switch a defence off, or shut everyone out, without a word.
    struct Range {
        const char* key;
        int value;
        int lo;
        int hi;
    };
    constexpr int Day = 24 * 3600;
    for (const Range& r : {Range{"HttpMaxBodyBytes", HttpMaxBodyBytes, 0, 1 << 20},
                           Range{"HttpMaxConnections", HttpMaxConnections, 1, 1 << 20},
                           Range{"HttpConnectionsPerAddress", HttpConnectionsPerAddress, 1, 1 << 20},
                           Range{"HttpMaxHeaders", HttpMaxHeaders, 1, 1000},
                           Range{"HttpMaxHeaderBytes", HttpMaxHeaderBytes, 256, 1 << 20},
                           Range{"HttpRequestTimeoutSec", HttpRequestTimeoutSec, 1, 3600},
                           Range{"RegistrationsPerAddress", RegistrationsPerAddress, 1, 1 << 30},
                           Range{"RegistrationWindowSec", RegistrationWindowSec, 1, 30 * Day},
                           Range{"FailedRoomJoinsPerAddress", FailedRoomJoinsPerAddress, 1, 1 << 30},
                           Range{"FailedRoomJoinWindowSec", FailedRoomJoinWindowSec, 1, 30 * Day},
                           Range{"FailedLoginsPerAddress", FailedLoginsPerAddress, 1, 1 << 30},
                           Range{"FailedLoginWindowSec", FailedLoginWindowSec, 1, 30 * Day},
                           Range{"ConnectionsPerAddress", ConnectionsPerAddress, 1, 1 << 30},
                           Range{"MaxConnections", MaxConnections, 1, 1 << 30}})
        if (r.value < r.lo || r.value > r.hi)
            problems.push_back(std::string("Limits.") + r.key + ": " + std::to_string(r.value) +
                               " must lie in " + std::to_string(r.lo) + ".." + std::to_string(r.hi));
    if (LogFormat != "text" && LogFormat != "json")
        problems.push_back("Log.LogFormat: bad value \"" + LogFormat + "\" (text or json)");
    for (const auto& sectionEntry : merged.Sections()) {
        const std::string& section = sectionEntry.first;
        for (const auto& keyEntry : sectionEntry.second.keyValues()) {
            const std::string& key = keyEntry.first;
            bool found = false;
            ForEach([&](std::string_view s, std::string_view k, auto&) {
                found = found || (s == section && k == key);
            });
            if (found) continue;
            std::string problem = "unknown setting ";
            problem.append(section).append(".").append(key);
            problems.push_back(std::move(problem));
        }
    }
    return problems;
}

// The text can be read back by Apply, since ToText writes the forms ParseValue accepts.
std::string ServerSettings::ToIniText() const {
    std::ostringstream out;
    std::string_view current;
    // ForEach hands out writable references and so is not const; the cast holds because this
    // visitor only reads the fields.
    const_cast<ServerSettings*>(this)->ForEach(
        [&](std::string_view section, std::string_view key, auto& field) {
            if (section != current) {
                if (!current.empty()) out << "\n";
                out << "[" << section << "]\n";
                // Keeping a view is enough: the section names are string literals and outlive the
                // loop.
                current = section;
            }
            // "key=" alone is no entry in the INI format; "key= " is an empty value.
            const std::string text = ToText(field);
            out << key << "=" << (text.empty() ? " " : text) << "\n";
        });
    return out.str();
}

bool ServerSettings::ListensOnLoopbackOnly() const {
    return BindAddress == "127.0.0.1" || BindAddress == "::1" || BindAddress == "localhost" ||
           BindAddress.rfind("127.", 0) == 0;
}

bool ServerSettings::PrivatePicHostsAllowed() const {
    if (AllowPrivatePicHosts == "on") return true;
    if (AllowPrivatePicHosts == "off") return false;
    return ListensOnLoopbackOnly();
}

bool ServerSettings::PcIdAllowed() const {
    if (AllowPcIdLogin == "on") return true;
    if (AllowPcIdLogin == "off") return false;
    // Reached for "auto" and for any other word, so the listening address decides.
    return ListensOnLoopbackOnly();
}

std::filesystem::path ServerSettings::AssetPath() const {
    if (!AssetDir.empty()) return AssetDir;
    if (const char* env = std::getenv("DORVANI_ASSET_DIR"); env && *env) return env;
#if defined(DORVANI_SERVER_ASSET_DIR)
    return DORVANI_SERVER_ASSET_DIR;
#elif defined(DORVANI_ASSET_DIR)
    return DORVANI_ASSET_DIR;
#else
    return "assets";
#endif
}

// Returns a reference into these settings, so it must not outlive them, and a later Apply can
// change the list behind it.
const std::vector<int>& ServerSettings::ComRewards(int seats) const {
    switch (seats) {
        case 2:
            return ComReward2;
        case 3:
            return ComReward3;
        case 4:
            return ComReward4;
        case 5:
            return ComReward5;
        // Serves six seats and also every count outside 2 to 5, so the caller gets a list whatever
        // it passes.
        default:
            return ComReward6;
    }
}

// Only builds the path; it creates nothing. Empty variables count as missing, and the last choice
// is relative to the working directory.
std::filesystem::path DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "dorvani-server";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "dorvani-server";
    return "dorvani-data";
}

}  // namespace server
