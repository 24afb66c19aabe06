// Whole four-seat matches at 1/60 s steps with the computer on every seat, as the headless
// runner plays them. Budget: at least 10,000 simulated match seconds per CPU second.
#include <ostream>
#include <streambuf>

#include <benchmark/benchmark.h>

#include "app/HeadlessMatchRunner.h"
#include "base/Log.h"

namespace {

class NullBuffer : public std::streambuf {
protected:
    int overflow(int c) override { return c; }
};

void BM_FourSeatMatch(benchmark::State& state) {
    base::SetLogLevel("warn");
    NullBuffer buffer;
    std::ostream sink(&buffer);
    HeadlessMatchOptions options;
    options.seats = 4;
    options.out = &sink;
    std::uint64_t seed = 1;
    double simulated = 0;
    double frames = 0;
    std::int64_t matches = 0;
    for (auto _ : state) {
        options.seed = seed++;
        HeadlessMatchStats stats;
        if (HeadlessMatch::Play(options, &stats) != 0) state.SkipWithError("the match did not end");
        simulated += stats.simulatedSeconds;
        frames += static_cast<double>(stats.frames);
        ++matches;
    }
    // Simulated seconds per CPU second: the rate counter divides by the CPU time measured.
    state.counters["sim_s_per_cpu_s"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
    state.counters["frames_per_match"] = matches ? frames / static_cast<double>(matches) : 0;
    state.counters["sim_s_per_match"] = matches ? simulated / static_cast<double>(matches) : 0;
}
BENCHMARK(BM_FourSeatMatch)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
