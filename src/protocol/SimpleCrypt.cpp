/*
 * XORs message bodies in place with a byte stream made from the keys, the body length and the
 * position. The position part is computed at compile time into a table that all calls share and
 * only read. Encrypt checks the range and passes it to Scramble, which works through 32-byte
 * steps, 8-byte steps and single bytes, then goes beyond the table if the body is longer.
 */
#include "protocol/SimpleCrypt.h"

#include <array>
#include <cstring>
#include <random>

namespace {

// One state byte per position of the largest body; longer runs continue from the last state.
constexpr std::size_t TableSize = 8192;

struct StateTable {
    std::array<std::uint8_t, TableSize> bytes{};
    std::uint32_t stateAfter = 0;
};

constexpr StateTable BuildTable() {
    StateTable t;
    std::uint32_t s = SimpleCrypt::ScrambleSeed;
    for (std::size_t i = 0; i < TableSize; ++i) {
        t.bytes[i] = static_cast<std::uint8_t>((s >> 8) & 0xFF);
        s *= SimpleCrypt::ScrambleMultiplier;
    }
    // The state for position TableSize, from which StateByte and Scramble carry on. The products
    // wrap modulo 2^32, which unsigned arithmetic defines, so the result is the same on every
    // host.
    t.stateAfter = s;
    return t;
}

constexpr StateTable Table = BuildTable();

}  // namespace

std::uint8_t SimpleCrypt::StateByte(std::size_t i) {
    if (i < TableSize) return Table.bytes[i];
    std::uint32_t s = Table.stateAfter;
    // Costs one multiplication per position past the table; at i = 8192 the loop does not run and
    // stateAfter is used as it is.
    for (std::size_t k = TableSize; k < i; ++k) s *= ScrambleMultiplier;
    return static_cast<std::uint8_t>((s >> 8) & 0xFF);
}

void SimpleCrypt::Encrypt(std::uint32_t keyPrivate, std::uint32_t keyInstant,
                          std::span<std::uint8_t> dataBuffer, int len, int offset) {
    if (keyPrivate == 0 || len <= 0 || offset < 0) return;
    const auto ulen = static_cast<std::size_t>(len);
    const auto uoff = static_cast<std::size_t>(offset);
    // Subtracting rather than adding keeps the test free of overflow. With a 10-byte buffer and
    // offset 4, a len of 7 exceeds the 6 bytes left and nothing is changed.
    if (uoff > dataBuffer.size() || ulen > dataBuffer.size() - uoff) return;
    Scramble(keyPrivate, keyInstant, dataBuffer.subspan(uoff, ulen));
}

void SimpleCrypt::Scramble(std::uint32_t keyPrivate, std::uint32_t keyInstant, std::span<std::uint8_t> body) {
    if (keyPrivate == 0 || body.empty()) return;
    const std::uint32_t k = keyPrivate ^ keyInstant;
    // Only the low byte of the product is kept: 3 bytes give 3 * 0xA7 = 0x1F5, so c is 0xF5. Both
    // directions must therefore process the same length.
    const auto c = static_cast<std::uint8_t>(body.size() * LengthFactor);
    // The key bytes (least significant first) with c folded in, twice: one 8-byte mask whose
    // byte order in memory matches positions 0..7, whatever the host's endianness.
    std::uint8_t pattern[8];
    for (int i = 0; i < 8; ++i) pattern[i] = static_cast<std::uint8_t>(((k >> (8 * (i % 4))) & 0xFF) ^ c);
    std::uint64_t mask;
    std::memcpy(&mask, pattern, 8);

    std::uint8_t* data = body.data();
    const std::size_t n = body.size();
    const std::size_t tabled = n < TableSize ? n : TableSize;
    std::size_t i = 0;
    // Four words per step: the compiler turns this into wide loads and stores.
    for (; i + 32 <= tabled; i += 32) {
        std::uint64_t d[4];
        std::uint64_t s[4];
        std::memcpy(d, data + i, 32);
        std::memcpy(s, Table.bytes.data() + i, 32);
        // XOR has no carries between bytes, so loading data, table and mask the same way gives the
        // bytewise result. Here i is a multiple of 8, which keeps the mask aligned with the key
        // bytes.
        for (int w = 0; w < 4; ++w) d[w] ^= s[w] ^ mask;
        std::memcpy(data + i, d, 32);
    }
    for (; i + 8 <= tabled; i += 8) {
        std::uint64_t d;
        std::uint64_t s;
        std::memcpy(&d, data + i, 8);
        std::memcpy(&s, Table.bytes.data() + i, 8);
        d ^= s ^ mask;
        std::memcpy(data + i, &d, 8);
    }
    // Finishes what is left under 8 bytes: a 45-byte body takes one step of 32, one of 8 and 5
    // single bytes.
    for (; i < tabled; ++i) data[i] ^= static_cast<std::uint8_t>(Table.bytes[i] ^ pattern[i % 8]);
    std::uint32_t s = Table.stateAfter;
    for (; i < n; ++i) {
        data[i] ^= static_cast<std::uint8_t>(((s >> 8) & 0xFF) ^ pattern[i % 8]);
        s *= ScrambleMultiplier;
    }
}

std::uint32_t SimpleCrypt::GetRandomKey() {
    thread_local std::mt19937 engine{std::random_device{}()};
    return static_cast<std::uint32_t>(engine());
}
