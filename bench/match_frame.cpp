// One frame of a busy six-seat match, updated and drawn at the design resolution on SDL's
// software renderer: the computer plays every seat, so tokens travel, the die rolls and panels
// highlight while the frames are measured. The budget is under 8 ms per frame.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/MarkerCom.h"
#include "engine/PlayerController.h"
#include "match_ui/OfflineMatch.h"
#include "render/SdlRenderer.h"
#include "runtime/Runtime.h"
#include "runtime/services/FileResources.h"
#include "runtime/services/ServiceFactory.h"
#include "runtime/services/StdRandom.h"

namespace {

constexpr float Dt = 1.f / 60.f;

int TokensOnTrack() {
    int n = 0;
    for (const auto& p : PlayerController::Get().playerList)
        for (const MarkerCom* m : p->markerList)
            if (m->State() != MarkerCom::MarkerState::Wait) ++n;
    return n;
}

void RunMatchFrames(benchmark::State& state, SDL_Renderer* sdl, SDL_Window* window) {
    {
        rt::Services services = rt::MakeTestServices();
        services.resources = std::make_unique<rt::FileResources>();
        services.random = std::make_unique<rt::StdRandom>(20261222);
        rt::Runtime runtime(std::move(services));
        OfflineMatch::CreateMatchObjects(runtime);
        std::vector<USER_INFO_RECORD> players(6);
        for (int k = 0; k < 6; ++k) {
            players[std::size_t(k)].iUid = k;
            players[std::size_t(k)].szNickname = "Player " + std::to_string(k + 1);
        }
        OfflineMatch::StartLocal(players, true);
        // Play until the board is busy: most seats have tokens out.
        for (int i = 0; i < 60 * 240 && (!PlayerController::Exists() || TokensOnTrack() < 12); ++i)
            runtime.Step(Dt);
        // Drawing starts here; the art is painted once in the first frames, then cached.
        runtime.SetRenderer(std::make_unique<rt::render::SdlRenderer>(sdl));
        for (int i = 0; i < 5; ++i) {
            runtime.Step(Dt);
            if (window) SDL_RenderPresent(sdl);
        }
        for (auto _ : state) {
            runtime.Step(Dt);
            if (window) SDL_RenderPresent(sdl);
        }
        state.counters["tokens_out"] = double(TokensOnTrack());
        state.counters["commands"] = double(runtime.BuildDrawList().size());
        runtime.SetRenderer(nullptr);
    }
}

void BM_MatchFrameSixSeats(benchmark::State& state) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 720, 1280, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* sdl = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (!sdl) {
        state.SkipWithError("no software renderer");
        return;
    }
    RunMatchFrames(state, sdl, nullptr);
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
}
BENCHMARK(BM_MatchFrameSixSeats)->Unit(benchmark::kMillisecond);

// The same in a 720 x 1280 window of SDL's offscreen driver, presented every frame.
void BM_MatchFrameSixSeatsPresented(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        state.SkipWithError("no video driver");
        return;
    }
    // Present through SDL's own surface, not a software GL driver, as the offscreen window does.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_Window* window = SDL_CreateWindow("bench", 0, 0, 720, 1280, 0);
    SDL_Renderer* sdl = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
    if (sdl)
        RunMatchFrames(state, sdl, window);
    else
        state.SkipWithError("no software renderer");
    if (sdl) SDL_DestroyRenderer(sdl);
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
BENCHMARK(BM_MatchFrameSixSeatsPresented)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
