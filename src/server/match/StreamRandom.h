#pragma once
// The server's dice, check codes and room numbers: a ChaCha20 keystream under a 256-bit key.
// What a client sees of it (faces, check codes, room numbers) tells nothing about the key, so
// neither the next die nor another room's can be worked out. A fresh key comes from the
// system's entropy (libsodium); a fixed seed (tests, Match.Seed) gives a repeatable stream.
#include <array>
#include <cstdint>
#include <limits>

#include "board/IDieRandom.h"

namespace server::match {

class StreamRandom final : public IDieRandom {
public:
    using Key = std::array<std::uint8_t, 32>;
    using result_type = std::uint32_t;

    explicit StreamRandom(const Key& key);
    // A key from the system's entropy.
    static Key FreshKey();
    // A key that the seed alone decides (hashed, so nearby seeds give unrelated streams).
    static Key KeyOfSeed(std::uint64_t seed);

    std::uint32_t Next();
    // A key for another generator, drawn from this stream.
    Key NextKey();

    int Range(int minInclusive, int maxExclusive) override;
    float Value() override;

    // For the standard distributions.
    static constexpr result_type min() { return 0; }
    static constexpr result_type max() { return std::numeric_limits<result_type>::max(); }
    result_type operator()() { return Next(); }

private:
    void Refill();

    Key m_key;
    std::uint32_t m_block = 0;
    std::array<std::uint8_t, 64> m_buffer{};
    std::size_t m_used = 64;
};

}  // namespace server::match
