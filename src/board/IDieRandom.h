#pragma once
// The random source a die draws from, given by the caller: the client hands over its runtime's
// generator, a server room its own seeded one, a test a scripted sequence.

class IDieRandom {
public:
    virtual ~IDieRandom() = default;
    // Integer in [minInclusive, maxExclusive).
    virtual int Range(int minInclusive, int maxExclusive) = 0;
    // Float in [0, 1].
    virtual float Value() = 0;
};
