#pragma once
// The random test double: hands out given values in order, for fixed die sequences. Integers and
// floats have a list each; when a list runs out it starts again from its first value. An integer
// outside the asked range is moved into it with a logged warning, so a wrong script shows in the
// log instead of indexing past an array. Seed() changes nothing.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "runtime/IRandom.h"

namespace rt {

class SequenceRandom : public IRandom {
public:
    SequenceRandom() = default;
    explicit SequenceRandom(std::vector<int> ints, std::vector<float> floats = {});

    int Range(int minInclusive, int maxExclusive) override;
    float Range(float minInclusive, float maxInclusive) override;
    float Value() override;
    void Seed(std::uint64_t) override {}

    void SetInts(std::vector<int> ints);
    void SetFloats(std::vector<float> floats);
    void PushInt(int value) { m_ints.push_back(value); }
    std::size_t IntCalls() const { return m_intCalls; }
    std::size_t FloatCalls() const { return m_floatCalls; }

private:
    float NextFloat(float fallback);

    std::vector<int> m_ints;
    std::vector<float> m_floats;
    std::size_t m_intCalls = 0;
    std::size_t m_floatCalls = 0;
};

}  // namespace rt
