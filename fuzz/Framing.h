#pragma once
// A packet as the other side would send it: a body wrapped in a header and scrambled with a key.
#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

#include "protocol/HEADER.h"
#include "protocol/SimpleCrypt.h"

namespace fuzzscript {

// A body wrapped in a header and scrambled as its sender would.
inline std::vector<std::uint8_t> Frame(std::uint16_t id, std::span<const std::uint8_t> body,
                                       std::uint32_t key) {
    std::vector<std::uint8_t> p(HEADER::SIZE + body.size());
    const auto len = static_cast<std::uint16_t>(p.size());
    p[0] = static_cast<std::uint8_t>(len & 0xff);
    p[1] = static_cast<std::uint8_t>(len >> 8);
    p[2] = static_cast<std::uint8_t>(id & 0xff);
    p[3] = static_cast<std::uint8_t>(id >> 8);
    p[8] = HEADER::FLAG_ENCRYPT;
    const std::uint32_t instant = 0x1234567u;
    for (int i = 0; i < 4; ++i) p[9 + i] = static_cast<std::uint8_t>(instant >> (8 * i));
    p[13] = SimpleCrypt::CheckByte;
    std::copy(body.begin(), body.end(), p.begin() + HEADER::SIZE);
    SimpleCrypt::Scramble(key, instant, std::span(p).subspan(HEADER::SIZE));
    return p;
}

}  // namespace fuzzscript
