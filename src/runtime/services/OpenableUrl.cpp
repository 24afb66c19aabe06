/*
 * Accepts an address only if it has no spaces or control characters, starts with a listed scheme
 * in upper or lower case, and has something after it.
 */
#include "runtime/services/OpenableUrl.h"

#include <array>
#include <cctype>

namespace rt {
namespace {

// Only the text is lowercased, so the prefix must be given in lowercase.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    return true;
}

}  // namespace

bool OpenableUrl::IsAllowed(std::string_view url) {
    for (char c : url) {
        auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7F) return false;  // spaces and control characters never belong in one
    }
    constexpr std::array<std::string_view, 2> web{"http://", "https://"};
    for (auto prefix : web) {
        if (StartsWithNoCase(url, prefix)) return url.size() > prefix.size();
    }
    return StartsWithNoCase(url, "mailto:") && url.size() > 7;
}

}  // namespace rt
