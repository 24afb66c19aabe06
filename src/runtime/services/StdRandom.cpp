/*
 * Draws integers and floats from one 64-bit engine by plain arithmetic; each draw advances the
 * shared state, so the order of calls shapes a seeded sequence.
 */
#include "runtime/services/StdRandom.h"

namespace rt {

StdRandom::StdRandom() {
    std::random_device device;
    std::uint64_t seed = (std::uint64_t(device()) << 32) ^ device();
    m_engine.seed(seed);
}

StdRandom::StdRandom(std::uint64_t seed) : m_engine(seed) {}

void StdRandom::Seed(std::uint64_t seed) {
    m_engine.seed(seed);
}

int StdRandom::Range(int minInclusive, int maxExclusive) {
    // An empty or reversed range gives the minimum and uses up no draw.
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened before subtracting, since the distance between two ints can exceed an int.
    const std::uint64_t span = std::uint64_t(std::int64_t(maxExclusive) - std::int64_t(minInclusive));
    // Reject the few low draws that would make some results more likely than others.
    const std::uint64_t threshold = (0 - span) % span;
    // With a span of 10 the threshold is 6: draws 0 to 5 are redrawn, and a draw of 27 gives the
    // minimum plus 7.
    std::uint64_t draw = m_engine();
    while (draw < threshold) draw = m_engine();
    return int(std::int64_t(minInclusive) + std::int64_t(draw % span));
}

float StdRandom::Value() {
    // 53 random bits over 2^53 - 1: both 0 and 1 can come out.
    constexpr double scale = 1.0 / double((std::uint64_t(1) << 53) - 1);
    return float(double(m_engine() >> 11) * scale);
}

float StdRandom::Range(float minInclusive, float maxInclusive) {
    constexpr double scale = 1.0 / double((std::uint64_t(1) << 53) - 1);
    double t = double(m_engine() >> 11) * scale;
    double value = double(minInclusive) + (double(maxInclusive) - double(minInclusive)) * t;
    return float(value);
}

}  // namespace rt
