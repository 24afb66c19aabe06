#pragma once
// Every value the server runs with. Defaults make a working server on loopback; an INI file in
// the project's own format overrides them, and "--set Section.Key=value" flags override the file.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class INIFile;

namespace server {

struct ServerSettings {
    // [Server]
    std::string BindAddress = "127.0.0.1";
    int ChannelPort = 7100;  // 0: any free port (printed at start)
    int HttpPort = 7180;     // 0: any free port; -1: no HTTP service
    std::string PublicHost;  // the address /api/lb hands out; empty: the bind address
    int ServerId = 1;
    std::string ServerName = "Dorvani";
    int PacketVersion = 1;
    std::string AssetDir;  // tables and the status files; empty: the build's assets folder
    // "auto": allowed exactly when the server listens on loopback only; "on"; "off".
    std::string AllowPcIdLogin = "auto";
    // Added to the wall clock, in seconds: lets tests and operators move the day.
    std::int64_t ClockOffsetSec = 0;
    // "local" (the host's zone) or a fixed offset "UTC+09:00"; days roll at its midnight.
    std::string DayZone = "local";
    // Picture addresses naming loopback, private, link-local or local-only hosts: "auto" allows
    // them exactly when the server listens on loopback only (a test or a LAN party); "on"; "off".
    std::string AllowPrivatePicHosts = "auto";

    // [Limits]
    int ConnectionsPerAddress = 32;
    int MaxConnections = 20000;
    int RequestsPerSecond = 30;  // sustained, per connection
    int RequestBurst = 60;
    int MaxBodyBytes = 4096;         // largest request body accepted
    int IdleTimeoutSec = 300;        // a connection not signed in that sends nothing this long is closed
    int KeyExchangeTimeoutSec = 15;  // from connecting to the key request
    int SignInTimeoutSec = 900;      // from connecting to the sign-in, whatever is sent meanwhile
    // TCP keep-alive finds dead peers of signed-in sessions, which are never closed for silence:
    // first probe after this much silence, then one each interval, dropped after count unanswered.
    int KeepAliveIdleSec = 60;  // 0: no keep-alive
    int KeepAliveIntervalSec = 10;
    int KeepAliveCount = 6;
    int FailedLoginsPerAddress = 20;
    int FailedLoginWindowSec = 600;
    int HttpMaxBodyBytes = 1024;
    int HttpMaxConnections = 256;        // open HTTP connections in all (also capped by descriptors)
    int HttpConnectionsPerAddress = 16;  // open HTTP connections from one address (IPv6: its /64)
    int HttpMaxHeaders = 32;             // header lines of one request
    int HttpMaxHeaderBytes = 8192;       // request line and headers together
    int HttpRequestTimeoutSec = 10;      // a whole request, from connecting or the last answer
    int RegistrationsPerAddress = 20;    // registrations from one address within the window
    int RegistrationWindowSec = 600;
    int FailedRoomJoinsPerAddress = 20;  // joins of friend rooms that do not exist, within the window
    int FailedRoomJoinWindowSec = 60;
    int MaxSendQueueBytes = 262144;  // answers a connection has not read yet; above it, it is dropped
    int CloseLingerSec = 5;          // a closed connection's queued answers get this long to go out

    // [Economy]
    int StartCoins = 5000;
    int StartCrystals = 20;
    int MaxLevel = 99;
    int LevelExpStep = 100;  // level n spans [step*(n-1)*n/2, step*n*(n+1)/2)
    std::vector<int> DailyBonusCoins = {500, 700, 900, 1200, 1500, 2000, 3000};
    int DailyBonusVideos = 1;  // doublings by a video per day
    int AdsCoinViews = 5;
    int AdsCoinWaitSec = 180;
    int AdsCoinReward = 300;
    int AdsCrystalViews = 3;
    int AdsCrystalWaitSec = 600;
    int AdsCrystalReward = 2;
    int SpinFree = 1;
    int SpinFreeWaitSec = 0;
    int SpinVideos = 3;
    int SpinVideoWaitSec = 120;
    // Coins by rank (first place first) for each seat count; the last value serves lower ranks.
    std::vector<int> ComReward2 = {200, 0};
    std::vector<int> ComReward3 = {300, 100, 0};
    std::vector<int> ComReward4 = {400, 200, 100, 0};
    std::vector<int> ComReward5 = {500, 250, 150, 50, 0};
    std::vector<int> ComReward6 = {600, 300, 200, 100, 50, 0};
    int ComWinExp = 20;
    int ComLoseExp = 5;
    int ComWinScore = 10;
    int ComLoseScore = 1;
    // A game against the computer pays only this long after its start (no game is played
    // faster), and only so many games a day.
    int ComMinGameSec = 60;
    int ComDailyGames = 50;
    int MatchWinScore = 20;  // score of an online match won or lost
    int MatchLoseScore = 2;

    // [Match] rooms and online matches
    int MatchTurnWaitSec = 10;       // a seat's wait for its roll and for its token choice
    int MatchGraceMs = 2000;         // past the client's own timer before the server plays
    int MatchTurnNextWaitMs = 6000;  // longest wait for the screens' acknowledgements of a turn
    int MatchWaitPoints = 3;         // time-outs before a seat gives up
    int MatchChancePriceGem = 5;     // crystals for a bought face (POPULAR)
    int MatchBotThinkMs = 700;
    int MatchServerPlayMs = 400;  // pause before the server plays a dropped seat
    int MatchLoadWaitSec = 15;    // longest wait for the match scenes to load
    int MatchBotFillSec = 10;     // a public room waits this long for people, then takes bots
    std::vector<int> MatchExpByPlace = {100, 60, 40, 30};
    int MatchGiveUpExp = 0;
    std::int64_t MatchSeed = 0;  // dice and room numbers; 0 draws a fresh seed at every start

    // [Buddies]
    int MaxBuddies = 50;
    int BuddyPageSize = 20;
    // Buddy requests waiting at one account, and sent by one account and not yet answered.
    int MaxPendingRequests = 50;
    int MaxSentRequests = 20;

    // [Log]
    std::string LogLevel = "info";
    std::string LogFile;             // empty: stderr only
    std::string LogFormat = "text";  // text, or json: one object a line for log collectors

    // Resolved by Load (not settings): where data lives.
    std::filesystem::path DataDir;

    // Whether desktop-id logins are accepted with these settings.
    bool PcIdAllowed() const;
    bool PrivatePicHostsAllowed() const;
    bool ListensOnLoopbackOnly() const;
    std::filesystem::path AssetPath() const;
    const std::vector<int>& ComRewards(int seats) const;

    // Applies an INI file's values and then the overrides ("Section.Key=value"). Returns the
    // problems found (unknown keys, bad values); a bad value keeps the default.
    std::vector<std::string> Apply(const INIFile& ini, const std::vector<std::string>& overrides);
    // The settings as INI text, every key with its current value.
    std::string ToIniText() const;

    // Every setting with its section and key, for reading, writing and listing.
    template <class F>
    void ForEach(F&& f);
};

// The default data folder: $XDG_DATA_HOME/dorvani-server, ~/.local/share/dorvani-server, or
// ./dorvani-data when neither is known.
std::filesystem::path DefaultDataDir();

}  // namespace server
