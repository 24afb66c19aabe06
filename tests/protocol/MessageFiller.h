#pragma once
// Fills every field of a record or message with pseudo-random values by walking its field list.
// 16-bit fields are 0 half the time so that fields present only on code 0 get filled too.
#include <random>
#include <string>
#include <type_traits>
#include <vector>

#include "protocol/XBinaryTraits.h"

struct MessageFiller {
    std::mt19937 rng;

    explicit MessageFiller(unsigned seed) : rng(seed) {}

    template <class... T>
    void operator()(T&... fields) {
        (Fill(fields), ...);
    }

    template <class T>
    void Fill(T& v) {
        if constexpr (std::is_same_v<T, std::int16_t>) {
            v = (rng() % 2 == 0) ? std::int16_t{0} : static_cast<std::int16_t>(rng());
        } else if constexpr (std::is_arithmetic_v<T>) {
            v = static_cast<T>(rng());
        } else if constexpr (std::is_same_v<T, std::string>) {
            static const char* const texts[] = {"",
                                                "abc",
                                                "Jos\xC3\xA9",
                                                "\xED\x95\x9C\xEA\xB8\x80",
                                                "\xF0\x9F\x8E\xB2 dice",
                                                "https://example.org/p.png"};
            v = texts[rng() % std::size(texts)];
        } else if constexpr (IsXBinaryList<T>::value) {
            v.resize(rng() % 4);
            for (auto& item : v) Fill(item);
        } else {
            v.Fields(*this);
        }
    }
};
