// Packets per second for a typical match message: assembling (write, length patch, scramble)
// and reading (cut, unscramble, parse to exact length) of a token move with a capture.
#include <benchmark/benchmark.h>

#include <cstring>

#include "protocol/S2CMessages.h"

namespace {

constexpr std::uint32_t PrivateKey = 0x7E57C0DE;

SC_GAME_MARKER_MOVE TypicalMove() {
    SC_GAME_MARKER_MOVE m;
    m.byMarkerIndex = 23;
    m.sMapPosStart = 214;
    m.sMapPosMove = 218;
    CATCH_MARKER_INFO caught;
    caught.byMarkerIndex = 31;
    m.lstCatchMarkers.push_back(caught);
    m.isServerProc = 0;
    return m;
}

void BM_AssembleMarkerMove(benchmark::State& state) {
    const SC_GAME_MARKER_MOVE move = TypicalMove();
    AssembledBuffer out;
    std::int32_t number = 0;
    for (auto _ : state) {
        PacketAssembler::AssembleMessage(out, move, ++number, PrivateKey);
        benchmark::DoNotOptimize(out.stream.data());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AssembleMarkerMove);

void BM_ReadMarkerMove(benchmark::State& state) {
    AssembledBuffer sent;
    PacketAssembler::AssembleMessage(sent, TypicalMove(), 1, PrivateKey);
    std::array<std::uint8_t, 64> receive{};
    const auto size = static_cast<std::size_t>(sent.size);
    for (auto _ : state) {
        // The body is unscrambled in place, so each read starts from a fresh copy.
        std::memcpy(receive.data(), sent.stream.data(), size);
        auto read = S2CRegistry::ReadStep(std::span(receive.data(), size), PrivateKey);
        benchmark::DoNotOptimize(read);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ReadMarkerMove);

void BM_AssembleAndReadMarkerMove(benchmark::State& state) {
    const SC_GAME_MARKER_MOVE move = TypicalMove();
    AssembledBuffer out;
    std::int32_t number = 0;
    for (auto _ : state) {
        PacketAssembler::AssembleMessage(out, move, ++number, PrivateKey);
        auto read = S2CRegistry::ReadStep(std::span(out.stream.data(), static_cast<std::size_t>(out.size)),
                                          PrivateKey);
        benchmark::DoNotOptimize(read);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AssembleAndReadMarkerMove);

}  // namespace

BENCHMARK_MAIN();
