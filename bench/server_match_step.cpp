// The server's match step: a roll, the offer, the move and the turn change, as the server plays
// them for seats whose clients answer at once. Reported as steps (rolls) per second on one core.
#include <benchmark/benchmark.h>

#include <optional>
#include <random>
#include <vector>

#include "server/match/IMatchBank.h"
#include "server/match/OnlineMatch.h"

namespace {

using namespace server::match;

// Both draws share one generator, so a seed fixes the whole sequence of values a match gets.
class Random : public IDieRandom {
public:
    explicit Random(unsigned seed) : m_gen(seed) {}
    // The distribution includes both its ends, so hi - 1 makes hi exclusive: Range(1, 7) gives 1
    // to 6. lo must be less than hi.
    int Range(int lo, int hi) override { return std::uniform_int_distribution<int>(lo, hi - 1)(m_gen); }
    float Value() override { return std::uniform_real_distribution<float>(0.f, 1.f)(m_gen); }

private:
    std::mt19937 m_gen;
};

class NoBank : public IMatchBank {
public:
    std::optional<Balance> BalanceOf(std::int32_t) override { return Balance{1000, 1000}; }
    bool TakeStakes(const std::vector<std::int32_t>&, std::int32_t, std::int32_t) override { return true; }
    bool SpendCrystals(std::int32_t, std::int32_t) override { return true; }
    std::optional<ResultTotals> PayResult(const SeatResult&) override { return ResultTotals{}; }
    std::optional<Balance> ReturnStake(std::int32_t, std::int32_t, std::int32_t) override {
        return Balance{};
    }
};

// Plays one whole match with every client answering at once; returns the rolls made.
std::int64_t PlayMatch(int seats, unsigned seed) {
    Random random(seed);
    NoBank bank;
    std::vector<MatchPlayer> players;
    for (int k = 0; k < seats; ++k) players.push_back({.uid = k + 1, .bot = false, .color = 0, .level = 1});
    OnlineMatch match(MatchConfig{}, players, random, bank, 0);
    for (int k = 0; k < seats; ++k) match.LoadFinished(k, 0);
    std::int64_t rolls = 0;
    while (!match.Over()) {
        // The batch is a local vector, so the calls made while walking it cannot disturb the loop;
        // what they queue is taken on a later pass.
        std::vector<SeatMessage> out = match.TakeOutbox();
        // Without a message there is nothing to answer, and the loop would spin forever on a match
        // that is not over.
        if (out.empty()) break;
        for (const SeatMessage& m : out) {
            if (const auto* ready = std::get_if<SC_GAME_TURN_DICE_READY>(&m.message)) {
                ++rolls;
                match.Roll(ready->byPlayerOrder, 1, 0);
            } else if (const auto* offer = std::get_if<SC_GAME_SELECT_MARKER>(&m.message)) {
                // Takes the first marker that may be selected; an offer with none gets no answer.
                for (const MARKER_INFO& mi : offer->lstMarkers)
                    if (mi.enableSelect) {
                        match.SelectMarker(offer->byPlayerOrder, mi.byMarkerIndex, 0);
                        break;
                    }
            } else if (const auto* fin = std::get_if<SC_GAME_TURN_FINISH>(&m.message)) {
                // Every seat still playing confirms the turn, echoing the order and check code
                // from the message.
                for (int k = 0; k < seats; ++k)
                    if (!match.GivenUp(k)) match.TurnNext(k, fin->byPlayerOrder, fin->iCheckCode, 0);
            }
        }
    }
    return rolls;
}

void BM_ServerMatchStep(benchmark::State& state) {
    const int seats = static_cast<int>(state.range(0));
    std::int64_t steps = 0;
    unsigned seed = 1;
    // Each iteration plays a different match, but the seeds start at 1 on every call, so runs stay
    // comparable. Building the match is timed too.
    for (auto _ : state) steps += PlayMatch(seats, seed++);
    // kIsRate divides the total by the elapsed time: 3000 rolls in 2 seconds show as 1500.
    state.counters["steps_per_s"] =
        benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsRate);
    state.SetItemsProcessed(steps);
}
BENCHMARK(BM_ServerMatchStep)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
