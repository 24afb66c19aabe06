/*
 * Replays two scripted lists, each walked by its own call counter modulo its length, so drawing
 * floats does not shift the integers. Results are fitted to the asked range, and setting a list
 * restarts its counter.
 */
#include "runtime/services/SequenceRandom.h"

#include <algorithm>

#include "base/Log.h"

namespace rt {

SequenceRandom::SequenceRandom(std::vector<int> ints, std::vector<float> floats)
    : m_ints(std::move(ints)), m_floats(std::move(floats)) {}

void SequenceRandom::SetInts(std::vector<int> ints) {
    m_ints = std::move(ints);
    m_intCalls = 0;
}

void SequenceRandom::SetFloats(std::vector<float> floats) {
    m_floats = std::move(floats);
    m_floatCalls = 0;
}

int SequenceRandom::Range(int minInclusive, int maxExclusive) {
    if (m_ints.empty()) {
        ++m_intCalls;
        return minInclusive;
    }
    // The list {3, 5} gives 3, 5, 3 and so on. The value is taken before the range is checked, so
    // an empty range uses up a turn too.
    int value = m_ints[m_intCalls++ % m_ints.size()];
    if (maxExclusive <= minInclusive) return minInclusive;
    if (value < minInclusive || value >= maxExclusive) {
        // The upper bound is exclusive: 9 in [0, 6) becomes 5.
        int moved = std::clamp(value, minInclusive, maxExclusive - 1);
        base::Logger(base::Channels::RUNTIME)
            ->warn("SequenceRandom: {} is outside [{}, {}), gave {}", value, minInclusive, maxExclusive,
                   moved);
        return moved;
    }
    return value;
}

float SequenceRandom::NextFloat(float fallback) {
    if (m_floats.empty()) {
        ++m_floatCalls;
        return fallback;
    }
    return m_floats[m_floatCalls++ % m_floats.size()];
}

float SequenceRandom::Range(float minInclusive, float maxInclusive) {
    float value = NextFloat(minInclusive);
    // std::clamp needs its bounds in order, so swapped ones are sorted first.
    float lo = std::min(minInclusive, maxInclusive);
    float hi = std::max(minInclusive, maxInclusive);
    return std::clamp(value, lo, hi);
}

float SequenceRandom::Value() {
    return std::clamp(NextFloat(0.f), 0.f, 1.f);
}

}  // namespace rt
