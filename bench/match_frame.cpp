// One frame of a busy six-seat match, updated and drawn at the design resolution on SDL's
// software renderer: the computer plays every seat, so tokens travel, the die rolls and panels
// highlight while the frames are measured. Beside it, in the same run, the bare copy of one
// full-screen texture, the least a frame can cost; each match frame reports its time as a
// ratio to that copy ("copy_ratio"). The budget is under 1.5 ms per busy frame.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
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

// Seconds of one full-screen texture copy on this renderer (the median of a few batches).
double FullScreenCopySeconds(SDL_Renderer* sdl) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(sdl, &w, &h);
    SDL_Texture* t = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!t) return 0;
    std::vector<std::uint32_t> pixels(std::size_t(w) * std::size_t(h), 0xff203050u);
    SDL_UpdateTexture(t, nullptr, pixels.data(), w * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
    std::vector<double> batches;
    for (int b = 0; b < 7; ++b) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < 50; ++i) {
            SDL_RenderCopy(sdl, t, nullptr, nullptr);
            SDL_RenderFlush(sdl);  // copies are queued until flushed
        }
        batches.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
                          50);
    }
    SDL_DestroyTexture(t);
    std::sort(batches.begin(), batches.end());
    return batches[batches.size() / 2];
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
        const double copy = FullScreenCopySeconds(sdl);
        if (auto* r = dynamic_cast<rt::render::SdlRenderer*>(runtime.Renderer())) r->Invalidate();
        const auto start = std::chrono::steady_clock::now();
        for (auto _ : state) {
            runtime.Step(Dt);
            if (window)
                SDL_RenderPresent(sdl);
            else
                SDL_RenderFlush(sdl);  // the frame really drawn, not only queued
        }
        const double frame = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
                             double(std::max<benchmark::IterationCount>(1, state.iterations()));
        state.counters["copy_ms"] = copy * 1000.0;
        state.counters["copy_ratio"] = copy > 0 ? frame / copy : 0.0;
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

// The limit: one full-screen texture copy at the design resolution, nothing else.
void BM_FullScreenCopy(benchmark::State& state) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 720, 1280, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* sdl = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    SDL_Texture* t =
        sdl ? SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 720, 1280) : nullptr;
    if (!t) {
        state.SkipWithError("no software renderer");
    } else {
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
        for (auto _ : state) {
            SDL_RenderCopy(sdl, t, nullptr, nullptr);
            SDL_RenderFlush(sdl);  // copies are queued until flushed
        }
    }
    if (t) SDL_DestroyTexture(t);
    if (sdl) SDL_DestroyRenderer(sdl);
    if (surface) SDL_FreeSurface(surface);
}
BENCHMARK(BM_FullScreenCopy)->Unit(benchmark::kMillisecond);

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
