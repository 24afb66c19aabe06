#include "platform/PlatformConfig.h"

#include <nlohmann/json.hpp>

#include "runtime/IResources.h"
#include "runtime/Runtime.h"
#include "shell/DebugUtil.h"

namespace {

using nlohmann::json;

void Read(const json& object, const char* key, std::string& out) {
    if (auto it = object.find(key); it != object.end() && it->is_string()) out = it->get<std::string>();
}
void Read(const json& object, const char* key, bool& out) {
    if (auto it = object.find(key); it != object.end() && it->is_boolean()) out = it->get<bool>();
}
void Read(const json& object, const char* key, float& out) {
    if (auto it = object.find(key); it != object.end() && it->is_number()) out = it->get<float>();
}
// An array replaces the old list whole. Items that are not strings are dropped and later ones move
// up, so ["a", 5, "b"] gives two entries; an empty string keeps its place.
void Read(const json& object, const char* key, std::vector<std::string>& out) {
    auto it = object.find(key);
    if (it == object.end() || !it->is_array()) return;
    out.clear();
    for (const json& item : *it)
        if (item.is_string()) out.push_back(item.get<std::string>());
}
// The result refers into the given object or to a static empty one, so it stays valid only while
// the parsed root lives, and callers need no check for an absent section.
const json& Section(const json& object, const char* key) {
    static const json empty = json::object();
    auto it = object.find(key);
    return it != object.end() && it->is_object() ? *it : empty;
}
void ReadUnits(const json& object, PlatformConfig::AdUnits& units) {
    Read(object, "bannerTop", units.bannerTop);
    Read(object, "bannerCenter", units.bannerCenter);
    Read(object, "interstitial", units.interstitial);
    Read(object, "reward", units.reward);
}

}  // namespace

std::optional<std::string> PlatformConfig::Parse(std::string_view text, PlatformConfig& into) {
    json root = json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) return "not a JSON object";
    const json& ads = Section(root, "advertising");
    Read(ads, "appId", into.adAppId);
    Read(ads, "testMode", into.adTestMode);
    ReadUnits(Section(ads, "units"), into.adUnits);
    ReadUnits(Section(ads, "testUnits"), into.adTestUnits);
    Read(ads, "testDevices", into.adTestDevices);
    Read(ads, "keywords", into.adKeywords);
    Read(ads, "houseVideoSeconds", into.houseVideoSeconds);
    const json& play = Section(root, "playServices");
    Read(play, "leaderboard", into.leaderboardId);
    Read(play, "achievementsVsPlayer", into.achievementsVsPlayer);
    Read(play, "achievementsVsAI", into.achievementsVsAI);
    const json& social = Section(root, "social");
    Read(social, "appId", into.socialAppId);
    Read(social, "graphHost", into.graphHost);
    const json& share = Section(root, "share");
    Read(share, "subject", into.shareSubject);
    Read(share, "storeUrl", into.storeUrl);
    Read(share, "reviewUrl", into.reviewUrl);
    Read(share, "socialPageUrl", into.socialPageUrl);
    return std::nullopt;
}

PlatformConfig& PlatformConfig::Loaded() {
    PlatformConfig& config = Get();
    if (config.loaded) return config;
    // Set before the attempt, so a failed load is not repeated, nor its message logged, on each
    // call.
    config.loaded = true;
    const rt::Runtime* runtime = rt::Runtime::Current();
    const rt::IResources* resources = runtime ? runtime->Resources() : nullptr;
    std::optional<std::string> text = resources ? resources->LoadText(ResourcePath) : std::nullopt;
    if (!text) {
        DebugUtil::Warning("No platform configuration: advertising, play services and sharing are off");
        return config;
    }
    if (auto error = Parse(*text, config)) DebugUtil::Error("Platform configuration unreadable: {0}", *error);
    return config;
}
