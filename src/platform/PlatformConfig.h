#pragma once
// The service identifiers of the build (advertising app and unit ids, test mode and test
// devices, the leaderboard and achievement ids, the graph host, the share subject and store
// link), read once from the packaged "Config/Platform.json". Values of the build, never written
// into logic: a missing file or field leaves "unexpected_platform" (or empty), which the
// adapters treat as a platform without that service.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/Singleton.h"

struct PlatformConfig : Singleton<PlatformConfig> {
    static constexpr std::string_view Unexpected = "unexpected_platform";
    static constexpr std::string_view ResourcePath = "Config/Platform";

    struct AdUnits {
        std::string bannerTop{Unexpected};
        std::string bannerCenter{Unexpected};
        std::string interstitial{Unexpected};
        std::string reward{Unexpected};
    };

    std::string adAppId{Unexpected};
    bool adTestMode = false;
    AdUnits adUnits;
    AdUnits adTestUnits;
    std::vector<std::string> adTestDevices;
    std::vector<std::string> adKeywords;
    float houseVideoSeconds = 5;

    std::string leaderboardId;
    std::vector<std::string> achievementsVsPlayer;  // for 1, 20, 100, 500, 1000 online wins
    std::vector<std::string> achievementsVsAI;      // the same against the computer

    std::string socialAppId{Unexpected};
    std::string graphHost;

    std::string shareSubject = "Dorvani";
    std::string storeUrl;
    // The store page at its reviews ("Rate the game") and the game's page on the social network.
    std::string reviewUrl;
    std::string socialPageUrl;

    // Reads the packaged file on first use (or after Reset); a test may fill the fields instead.
    static PlatformConfig& Loaded();
    // Parses a file's text over the defaults; the error when it is not a JSON object.
    static std::optional<std::string> Parse(std::string_view text, PlatformConfig& into);

    bool loaded = false;
};
