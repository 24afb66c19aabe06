#pragma once
// How every preference store turns integers into stored text and back: decimal digits, and a text
// that is not exactly one integer in range reads as the caller's default.
#include <charconv>
#include <optional>
#include <string>
#include <string_view>

namespace rt {

struct PreferenceValue {
    static std::string FromInt(int value) { return std::to_string(value); }

    static std::optional<int> ToInt(std::string_view text) {
        int value = 0;
        const char* end = text.data() + text.size();
        auto [ptr, ec] = std::from_chars(text.data(), end, value);
        if (text.empty() || ec != std::errc{} || ptr != end) return std::nullopt;
        return value;
    }
};

}  // namespace rt
