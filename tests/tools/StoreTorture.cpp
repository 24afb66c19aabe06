// The writer and checker behind scripts/store-kill-loop, not a test of its own.
//   store_torture write DIR   writes numbered values to both preference stores in DIR until it is
//                             killed, printing "acked N" once value N is committed in both
//   store_torture check DIR   starts as the game does (stale temporary copies are removed), then
//                             prints "id I secure N plain M" or "FAIL ..." and exits 1 on a failure
//   store_torture write-saves DIR / check-saves DIR
//                             saves local matches N = 1, 2, ... as the game does (record, then
//                             list; the oldest of more than four is deleted), "acked N" once save N
//                             is whole; the check reads the list as the next start does: every
//                             entry loads and holds its own record, newest first without a gap,
//                             and prints "saves K newest N"
//   store_torture write-settings DIR / check-settings DIR
//                             writes the sound switches, the language and the last guest id as the
//                             options do, the guest id first, "acked N" once all of round N are in
//                             (a new writer writes the last round again first);
//                             the check prints "settings N" when every key holds round N or N-1
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>

#include "base/Log.h"
#include "engine/SaveManager.h"
#include "runtime/services/DesktopDevice.h"
#include "runtime/services/EncryptedPreferences.h"
#include "runtime/services/SqlitePreferences.h"
#include "shell/OptionManager.h"

namespace {

constexpr const char* Key = "torture";

// Value N: its number and a body whose length and bytes follow from it, so a torn value shows.
std::string ValueFor(long n) {
    std::string value = std::to_string(n) + ":";
    const std::size_t length = 1000 + std::size_t(n % 50) * 1000;
    for (std::size_t i = 0; i < length; ++i) value += char('a' + (n + long(i)) % 26);
    return value;
}

std::optional<long> NumberOf(const std::string& value) {
    const auto colon = value.find(':');
    if (colon == std::string::npos) return std::nullopt;
    try {
        const long n = std::stol(value.substr(0, colon));
        if (value != ValueFor(n)) return std::nullopt;
        return n;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

int Write(const std::filesystem::path& dir) {
    rt::DesktopDevice device(dir);
    if (device.UniqueIdentifier().empty()) return 1;
    rt::EncryptedPreferences secure(dir / "secure.db", dir / "secure.key");
    rt::SqlitePreferences plain(dir / "preferences.db");
    long n = 0;
    if (auto last = NumberOf(plain.GetString(Key))) n = *last;
    for (;;) {
        ++n;
        const std::string value = ValueFor(n);
        if (!secure.SetString(Key, value) || !plain.SetString(Key, value)) {
            std::printf("write %ld failed\n", n);
            return 1;
        }
        std::printf("acked %ld\n", n);
        std::fflush(stdout);
    }
}

int Check(const std::filesystem::path& dir) {
    const std::string id = rt::DesktopDevice(dir).UniqueIdentifier();
    if (!rt::DesktopDevice::IsIdentifier(id)) {
        std::printf("FAIL no device identifier\n");
        return 1;
    }
    rt::EncryptedPreferences secure(dir / "secure.db", dir / "secure.key");
    rt::SqlitePreferences plain(dir / "preferences.db");
    int failures = 0;
    std::optional<long> numbers[2];
    const rt::IPreferences* stores[2] = {&secure, &plain};
    for (int k = 0; k < 2; ++k) {
        const std::string text = stores[k]->GetString(Key);
        if (text.empty()) continue;  // killed before the first value
        numbers[k] = NumberOf(text);
        if (!numbers[k]) {
            std::printf("FAIL %s store holds a torn value\n", k == 0 ? "encrypted" : "plain");
            ++failures;
        }
    }
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (name.find(".tmp-") != std::string::npos || name.find(".corrupt-") != std::string::npos) {
            std::printf("FAIL %s is left after the start\n", name.c_str());
            ++failures;
        }
    }
    // The plain store is written second: it is the same value or one behind.
    std::printf("id %s secure %ld plain %ld\n", id.c_str(), numbers[0].value_or(0), numbers[1].value_or(0));
    return failures == 0 ? 0 : 1;
}

// --- local-match saves --------------------------------------------------------------------

constexpr std::size_t KeptSaves = 4;

// Save N's record: its seats and tokens follow from N, so a record under another save's entry shows.
GameDataFormat RecordFor(long n) {
    GameDataFormat game;
    game.roomInfo.playerCount = 2 + int(n % 3);
    game.ownTurnUserId = int(n % 7);
    for (int seat = 0; seat < game.roomInfo.playerCount; ++seat) {
        PlayerData p;
        p.userId = int(n * 10 + seat);
        p.listIndex = seat;
        p.colorIndex = seat;
        p.ownArea = seat + 1;
        p.isAI = seat > 0;
        for (int token = 1; token <= 4; ++token) {
            MarkerData m;
            m.markerIndex = token;
            m.onCellArea = seat + 1;
            m.onCellIndex = int((n + token * 3 + seat) % 14);
            m.state = m.onCellIndex == 0 ? 0 : 1;
            p.markerList.push_back(m);
        }
        game.playerList.push_back(std::move(p));
    }
    return game;
}

std::optional<long> SaveNumber(const std::string& name) {
    if (name.rfind("save ", 0) != 0) return std::nullopt;
    try {
        return std::stol(name.substr(5));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// A manager over the plain store with a clock of its own, one second per save, so dates differ.
struct Saves {
    explicit Saves(const std::filesystem::path& dir) : plain(dir / "preferences.db") {
        manager.SetPreferences(&plain);
    }
    rt::SqlitePreferences plain;
    SaveManager manager;
};

int WriteSaves(const std::filesystem::path& dir) {
    Saves saves(dir);
    long n = 0;
    for (const auto& entry : saves.manager.LoadSaveDataList())
        if (auto k = SaveNumber(entry.saveName)) n = std::max(n, *k);
    for (;;) {
        ++n;
        saves.manager.SetClock([n] { return std::time_t(1'500'000'000 + n); });
        if (!saves.manager.SaveGame("save " + std::to_string(n), RecordFor(n))) {
            std::printf("save %ld failed\n", n);
            return 1;
        }
        while (saves.manager.LoadSaveDataList().size() > KeptSaves)
            saves.manager.DeleteSaveData(saves.manager.LoadSaveDataList().back());
        std::printf("acked %ld\n", n);
        std::fflush(stdout);
    }
}

int CheckSaves(const std::filesystem::path& dir) {
    Saves saves(dir);
    int failures = 0;
    const auto& list = saves.manager.LoadSaveDataList();
    if (saves.plain.HasKey(SaveManager::UnreadableListKey)) {
        std::printf("FAIL the list of saves was unreadable\n");
        ++failures;
    }
    long newest = 0, previous = 0;
    for (const auto& entry : list) {
        const auto n = SaveNumber(entry.saveName);
        if (entry.unreadable || !n) {
            std::printf("FAIL an entry is unreadable\n");
            ++failures;
            continue;
        }
        // Newest first, one apart: a save cut off is missing whole, never from the middle.
        if (previous != 0 && *n != previous - 1) {
            std::printf("FAIL save %ld follows save %ld\n", *n, previous);
            ++failures;
        }
        previous = *n;
        if (newest == 0) newest = *n;
        const auto record = saves.manager.LoadGameData(entry.saveDate);
        if (!record) {
            std::printf("FAIL save %ld has no readable record\n", *n);
            ++failures;
        } else if (SaveJson::Dump(record->ToJson()) != SaveJson::Dump(RecordFor(*n).ToJson())) {
            std::printf("FAIL save %ld holds another record\n", *n);
            ++failures;
        }
    }
    if (list.size() > KeptSaves + 1) {
        std::printf("FAIL %zu saves listed\n", list.size());
        ++failures;
    }
    std::printf("saves %zu newest %ld\n", list.size(), newest);
    return failures == 0 ? 0 : 1;
}

// --- settings ------------------------------------------------------------------------------

struct SettingValues {
    int bgm, effect;
    std::string language;
};
SettingValues SettingsFor(long n) {
    static const char* const Languages[] = {"English", "Korean", "Japanese"};
    return {int(n % 2), int(n / 2 % 2), Languages[n % 3]};
}
std::string GuestIdFor(long n) {
    return "guest-" + std::to_string(n) + "-" + ValueFor(n).substr(0, 40);
}

std::optional<long> GuestNumber(const std::string& id) {
    if (id.rfind("guest-", 0) != 0) return std::nullopt;
    try {
        const long n = std::stol(id.substr(6));
        if (id != GuestIdFor(n)) return std::nullopt;
        return n;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

using Keys = OptionManager::Keys;

int WriteSettings(const std::filesystem::path& dir) {
    rt::EncryptedPreferences secure(dir / "secure.db", dir / "secure.key");
    // A round cut off is written again whole first, as the options write every key they hold.
    const long last = GuestNumber(secure.GetString(Keys::LastLoginGuestID)).value_or(0);
    long n = last > 0 ? last - 1 : 0;
    for (;;) {
        ++n;
        const auto v = SettingsFor(n);
        if (!secure.SetString(Keys::LastLoginGuestID, GuestIdFor(n)) ||
            !secure.SetInt(Keys::BGMSound, v.bgm) || !secure.SetInt(Keys::EffectSound, v.effect) ||
            !secure.SetString(Keys::LanguageOption, v.language)) {
            std::printf("settings %ld failed\n", n);
            return 1;
        }
        std::printf("acked %ld\n", n);
        std::fflush(stdout);
    }
}

int CheckSettings(const std::filesystem::path& dir) {
    rt::EncryptedPreferences secure(dir / "secure.db", dir / "secure.key");
    const std::string id = secure.GetString(Keys::LastLoginGuestID);
    if (id.empty()) {
        std::printf("settings 0\n");  // killed before the first round
        return 0;
    }
    const auto n = GuestNumber(id);
    if (!n) {
        std::printf("FAIL the guest id is torn\n");
        return 1;
    }
    // The guest id is written first: the other keys hold its round or, cut off, the one before.
    const auto now = SettingsFor(*n), before = SettingsFor(*n - 1);
    const int bgm = secure.GetInt(Keys::BGMSound, -1), effect = secure.GetInt(Keys::EffectSound, -1);
    const std::string language = secure.GetString(Keys::LanguageOption);
    const bool first = *n == 1;  // round 0 wrote nothing
    auto ok = [&](auto got, auto want, auto old, auto none) {
        return got == want || (first ? got == none : got == old);
    };
    if (!ok(bgm, now.bgm, before.bgm, -1) || !ok(effect, now.effect, before.effect, -1) ||
        !ok(language, now.language, before.language, std::string())) {
        std::printf("FAIL round %ld: music %d effects %d language %s\n", *n, bgm, effect, language.c_str());
        return 1;
    }
    std::printf("settings %ld\n", *n);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr,
                     "usage: %s write|check|write-saves|check-saves|write-settings|check-settings DIR\n",
                     argv[0]);
        return 2;
    }
    base::SetLogLevel("warn");  // removals of stale copies and any store error go to stderr
    const std::string mode = argv[1];
    if (mode == "write") return Write(argv[2]);
    if (mode == "check") return Check(argv[2]);
    if (mode == "write-saves") return WriteSaves(argv[2]);
    if (mode == "check-saves") return CheckSaves(argv[2]);
    if (mode == "write-settings") return WriteSettings(argv[2]);
    if (mode == "check-settings") return CheckSettings(argv[2]);
    std::fprintf(stderr, "usage: %s write|check|write-saves|check-saves|write-settings|check-settings DIR\n",
                 argv[0]);
    return 2;
}
