// Scrambling a largest-packet body against a plain copy of the same size: the keystream is a
// precomputed table, so scrambling should run at no less than half the copy rate.
#include <benchmark/benchmark.h>

#include <cstring>
#include <numeric>
#include <vector>

#include "protocol/HEADER.h"
#include "protocol/SimpleCrypt.h"

namespace {

constexpr std::size_t BodySize = HEADER::MAX_PACKET_SIZE;

void BM_Scramble8K(benchmark::State& state) {
    std::vector<std::uint8_t> body(BodySize);
    std::iota(body.begin(), body.end(), std::uint8_t{0});
    std::uint32_t instant = 0x1234;
    for (auto _ : state) {
        SimpleCrypt::Scramble(0xA5A5F00D, instant++, body);
        benchmark::DoNotOptimize(body.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * BodySize));
}
BENCHMARK(BM_Scramble8K);

void BM_Memcpy8K(benchmark::State& state) {
    std::vector<std::uint8_t> from(BodySize), to(BodySize);
    std::iota(from.begin(), from.end(), std::uint8_t{0});
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), BodySize);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * BodySize));
}
BENCHMARK(BM_Memcpy8K);

// The scramble one byte and one state step at a time, for scale.
void BM_ScrambleByteByByte8K(benchmark::State& state) {
    std::vector<std::uint8_t> body(BodySize);
    std::uint32_t instant = 0x1234;
    for (auto _ : state) {
        const std::uint32_t k = 0xA5A5F00D ^ instant++;
        const auto c = static_cast<std::uint8_t>(BodySize * SimpleCrypt::LengthFactor);
        std::uint32_t s = SimpleCrypt::ScrambleSeed;
        for (std::size_t i = 0; i < BodySize; ++i) {
            body[i] ^= static_cast<std::uint8_t>(c ^ (k >> (8 * (i % 4))) ^ (s >> 8));
            s *= SimpleCrypt::ScrambleMultiplier;
        }
        benchmark::DoNotOptimize(body.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * BodySize));
}
BENCHMARK(BM_ScrambleByteByByte8K);

}  // namespace

BENCHMARK_MAIN();
