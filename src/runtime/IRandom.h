#pragma once
// Uniform random numbers, injected so that matches and tests can be repeated from a seed.
#include <cstdint>

namespace rt {

class IRandom {
public:
    virtual ~IRandom() = default;
    // Integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    virtual int Range(int minInclusive, int maxExclusive) = 0;
    // Float in [minInclusive, maxInclusive].
    virtual float Range(float minInclusive, float maxInclusive) = 0;
    // Float in [0, 1].
    virtual float Value() = 0;
    virtual void Seed(std::uint64_t seed) = 0;
};

}  // namespace rt
