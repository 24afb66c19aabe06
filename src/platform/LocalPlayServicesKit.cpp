/*
 * Stands in for online play services by keeping scores and achievement progress as JSON text in
 * the runtime's secure preferences. Authenticate copies the host's account and nickname, and
 * reports are filed under that identity. A report reads the stored value, merges the new result,
 * writes it back and answers its callback before returning. Nothing stored is cached here, so the
 * reading methods see the latest report.
 */
#include "platform/LocalPlayServicesKit.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/PlatformHost.h"
#include "platform/PlatformLog.h"
#include "platform/UIPopup_Achievements.h"
#include "platform/UIPopup_Leaderboard.h"
#include "runtime/IPreferences.h"
#include "runtime/Runtime.h"
#include "shell/DebugUtil.h"

namespace platform {
namespace {

using nlohmann::json;

// A stored value that is not what this kit wrote reads as empty, and is replaced by the next
// report rather than breaking the screens.
json ReadJson(const rt::IPreferences* store, const std::string& key, json::value_t want) {
    // The result has the wanted type in every case, so callers can iterate or search it without
    // checking; a missing store or key gives an empty array or object.
    if (!store || !store->HasKey(key)) return json(want);
    // With exceptions turned off, malformed text comes back as a discarded value, which the next
    // check catches.
    json value = json::parse(store->GetString(key), nullptr, false);
    if (value.is_discarded() || value.type() != want) {
        DebugUtil::Warning(PLATFORM, "Local play services: stored {0} unreadable, starting afresh", key);
        return json(want);
    }
    return value;
}

}  // namespace

// Fetched anew for each call, so no pointer outlives its runtime; null without a runtime.
rt::IPreferences* LocalPlayServicesKit::Store() {
    rt::Runtime* runtime = rt::Runtime::Current();
    return runtime ? runtime->SecurePreferences() : nullptr;
}

// One entry per user, so accounts sharing a device keep separate progress.
std::string LocalPlayServicesKit::AchievementsKey(const std::string& userId) {
    return "LocalPlayServices_Achievements_" + userId;
}

// One entry per leaderboard, shared by all accounts; each row names its own account.
std::string LocalPlayServicesKit::LeaderboardKey(const std::string& leaderboardId) {
    return "LocalPlayServices_Leaderboard_" + leaderboardId;
}

void LocalPlayServicesKit::Activate(bool debugLog) {
    m_activated = true;
    if (debugLog) DebugUtil::Log(PLATFORM, "Local play services active");
}

void LocalPlayServicesKit::Authenticate(std::function<void(bool success)> onResult) {
    const PlatformHost& host = PlatformHost::Get();
    const std::string account = host.AccountId();
    // Without an account the sign-in fails and an identity taken earlier is left as it was.
    if (account.empty()) {
        DebugUtil::Log(PLATFORM, "Local play services: no signed-in account to sign in with");
        if (onResult) onResult(false);
        return;
    }
    m_userId = account;
    m_nickname = host.Nickname();
    DebugUtil::Log(PLATFORM, "Local play services: signed in {0}", ShortHash(m_userId));
    // Runs after the identity is set, so the callback can report scores at once.
    if (onResult) onResult(true);
}

// Forgets only the identity; stored scores and progress remain for the next sign-in with the same
// account.
void LocalPlayServicesKit::SignOut() {
    m_userId.clear();
    m_nickname.clear();
}

void LocalPlayServicesKit::ReportScore(long long score, const std::string& leaderboardId,
                                       std::function<void(bool success)> onResult) {
    rt::IPreferences* store = Store();
    if (!IsAuthenticated() || !store || leaderboardId.empty()) {
        if (onResult) onResult(false);
        return;
    }
    const std::string key = LeaderboardKey(leaderboardId);
    json board = ReadJson(store, key, json::value_t::array);
    bool found = false;
    for (json& entry : board) {
        if (!entry.is_object() || entry.value("account", "") != m_userId) continue;
        found = true;
        entry["nickname"] = m_nickname;
        // Keeps the best score: with 120 stored, a report of 90 changes nothing and 150 replaces
        // it. The nickname is refreshed either way.
        if (entry.value("score", 0LL) < score) entry["score"] = score;
    }
    if (!found) board.push_back({{"account", m_userId}, {"nickname", m_nickname}, {"score", score}});
    std::vector<json> entries(board.begin(), board.end());
    // Highest first. The sort is stable, so a newly added row ranks below rows that already hold
    // the same score.
    std::stable_sort(entries.begin(), entries.end(), [](const json& a, const json& b) {
        return a.value("score", 0LL) > b.value("score", 0LL);
    });
    // Must follow the sort, so that the lowest scores are cut. The reported score may itself be
    // dropped, and the callback still gets the result of the write.
    if (entries.size() > LeaderboardSize) entries.resize(LeaderboardSize);
    const bool stored = store->SetString(key, json(entries).dump());
    if (onResult) onResult(stored);
}

void LocalPlayServicesKit::ReportProgress(const std::string& achievementId, double percent,
                                          std::function<void(bool success)> onResult) {
    rt::IPreferences* store = Store();
    if (!IsAuthenticated() || !store || achievementId.empty()) {
        if (onResult) onResult(false);
        return;
    }
    const std::string key = AchievementsKey(m_userId);
    json progress = ReadJson(store, key, json::value_t::object);
    const double clamped = std::clamp(percent, 0.0, 100.0);
    // Progress never goes back.
    const double kept = progress.contains(achievementId) && progress[achievementId].is_number()
                            ? progress[achievementId].get<double>()
                            : 0.0;
    // With 60 stored, a report of 40 leaves 60, and 130 is clamped and stored as 100.
    progress[achievementId] = std::max(kept, clamped);
    const bool stored = store->SetString(key, progress.dump());
    if (onResult) onResult(stored);
}

double LocalPlayServicesKit::AchievementProgress(const std::string& achievementId) const {
    if (!IsAuthenticated()) return 0;
    json progress = ReadJson(Store(), AchievementsKey(m_userId), json::value_t::object);
    auto it = progress.find(achievementId);
    return it != progress.end() && it->is_number() ? it->get<double>() : 0.0;
}

// Needs no sign-in. Rows come out in stored order, which ReportScore has already sorted from
// highest to lowest.
std::vector<LocalPlayServicesKit::ScoreEntry> LocalPlayServicesKit::Leaderboard(
    const std::string& leaderboardId) const {
    std::vector<ScoreEntry> out;
    for (const json& entry : ReadJson(Store(), LeaderboardKey(leaderboardId), json::value_t::array)) {
        if (!entry.is_object()) continue;
        const auto account = entry.find("account");
        const auto nickname = entry.find("nickname");
        const auto score = entry.find("score");
        // A row needs a text account and a whole-number score, otherwise it is skipped; a missing
        // nickname only leaves the name empty.
        if (account == entry.end() || !account->is_string() || score == entry.end() ||
            !score->is_number_integer())
            continue;
        out.push_back(
            ScoreEntry{account->get<std::string>(),
                       nickname != entry.end() && nickname->is_string() ? nickname->get<std::string>() : "",
                       score->get<long long>()});
    }
    return out;
}

void LocalPlayServicesKit::ShowLeaderboardUI() {
    UIPopup_Leaderboard::Open(*this);
}

void LocalPlayServicesKit::ShowAchievementsUI() {
    UIPopup_Achievements::Open(*this);
}

}  // namespace platform
