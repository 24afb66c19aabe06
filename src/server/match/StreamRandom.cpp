#include "server/match/StreamRandom.h"

#include <sodium.h>

#include <cstring>

namespace server::match {

StreamRandom::StreamRandom(const Key& key) : m_key(key) {}

StreamRandom::Key StreamRandom::FreshKey() {
    Key key{};
    randombytes_buf(key.data(), key.size());
    return key;
}

StreamRandom::Key StreamRandom::KeyOfSeed(std::uint64_t seed) {
    std::uint8_t bytes[8];
    for (int i = 0; i < 8; ++i) bytes[i] = static_cast<std::uint8_t>(seed >> (8 * i));
    Key key{};
    crypto_generichash(key.data(), key.size(), bytes, sizeof bytes, nullptr, 0);
    return key;
}

void StreamRandom::Refill() {
    static constexpr std::array<std::uint8_t, crypto_stream_chacha20_ietf_NONCEBYTES> Nonce{};
    static_assert(crypto_stream_chacha20_ietf_KEYBYTES == std::tuple_size_v<Key>);
    m_buffer.fill(0);
    crypto_stream_chacha20_ietf_xor_ic(m_buffer.data(), m_buffer.data(), m_buffer.size(), Nonce.data(),
                                       m_block++, m_key.data());
    m_used = 0;
}

std::uint32_t StreamRandom::Next() {
    if (m_used + 4 > m_buffer.size()) Refill();
    std::uint32_t v = 0;
    std::memcpy(&v, m_buffer.data() + m_used, 4);
    m_used += 4;
    return v;
}

StreamRandom::Key StreamRandom::NextKey() {
    Key key{};
    for (std::size_t i = 0; i < key.size(); i += 4) {
        const std::uint32_t v = Next();
        std::memcpy(key.data() + i, &v, 4);
    }
    return key;
}

int StreamRandom::Range(int lo, int hi) {
    if (hi <= lo) return lo;
    const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(hi) - lo);
    // Rejection keeps every value equally likely.
    const std::uint32_t limit = max() - max() % span;
    std::uint32_t v = 0;
    do v = Next();
    while (v >= limit && limit != 0);
    return lo + static_cast<int>(v % span);
}

float StreamRandom::Value() {
    return static_cast<float>(Next() >> 8) / static_cast<float>(1u << 24);
}

}  // namespace server::match
