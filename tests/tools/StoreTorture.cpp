// The writer and checker behind scripts/store-kill-loop, not a test of its own.
//   store_torture write DIR   writes numbered values to both preference stores in DIR until it is
//                             killed, printing "acked N" once value N is committed in both
//   store_torture check DIR   starts as the game does (stale temporary copies are removed), then
//                             prints "value N" or "FAIL ..." and exits 1 on a failure
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "base/Log.h"
#include "runtime/services/DesktopDevice.h"
#include "runtime/services/EncryptedPreferences.h"
#include "runtime/services/SqlitePreferences.h"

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

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s write|check DIR\n", argv[0]);
        return 2;
    }
    base::SetLogLevel("warn");  // removals of stale copies and any store error go to stderr
    const std::string mode = argv[1];
    if (mode == "write") return Write(argv[2]);
    if (mode == "check") return Check(argv[2]);
    std::fprintf(stderr, "usage: %s write|check DIR\n", argv[0]);
    return 2;
}
