/*
 * Checks asset names and lists the spellings to try for them, working on the text alone without
 * touching the disk.
 */
#include "runtime/services/ResourcePath.h"

namespace rt {

bool ResourcePath::IsSafe(std::string_view path) {
    if (path.empty() || path.front() == '/') return false;
    for (char c : path) {
        // Where char is signed, UTF-8 bytes would be negative and pass for control characters.
        auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F || c == '\\') return false;
    }
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        // Only a whole part counts: "a..b" passes, "a/../c" fails at start 2.
        if (path.substr(start, end - start) == "..") return false;
        start = end + 1;
    }
    return true;
}

std::vector<std::string> ResourcePath::Candidates(std::string_view path) {
    std::vector<std::string> out;
    out.reserve(Extensions.size() + 1);
    out.emplace_back(path);
    for (auto ext : Extensions) out.push_back(std::string(path) + std::string(ext));
    return out;
}

}  // namespace rt
