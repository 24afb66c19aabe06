#include "platform/PlatformLog.h"

#include <cstdint>
#include <cstdio>

namespace platform {

std::string ShortHash(std::string_view secret) {
    if (secret.empty()) return "-";
    // FNV-1a, folded to 32 bits: enough to tell users apart in a log, useless to recover an id.
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (unsigned char c : secret) {
        h ^= c;
        h *= 0x100000001b3ull;
    }
    char out[9];
    std::snprintf(out, sizeof out, "%08x", static_cast<unsigned>((h >> 32) ^ (h & 0xffffffffu)));
    return out;
}

}  // namespace platform
