#pragma once
// Random numbers from a 64-bit Mersenne Twister. The mapping from engine output to ranges is our
// own (not the standard library's distributions, which differ between library versions), so a
// seed gives the same match on every build.
#include <cstdint>
#include <random>

#include "runtime/IRandom.h"

namespace rt {

class StdRandom : public IRandom {
public:
    StdRandom();  // seeded from the operating system
    explicit StdRandom(std::uint64_t seed);

    int Range(int minInclusive, int maxExclusive) override;
    float Range(float minInclusive, float maxInclusive) override;
    float Value() override;
    void Seed(std::uint64_t seed) override;

private:
    std::mt19937_64 m_engine;
};

}  // namespace rt
