// The yardstick for the window's cost at rest: a bare SDL window of the game's size on SDL's
// default renderer that clears and presents at 60 frames a second, as any SDL program does,
// until it is closed or killed. scripts/bench-idle runs it beside the game in the same run.
//   bench_bare_window [seconds]   (0 or nothing: until closed)
#include <SDL.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 0.0;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "bench_bare_window: no video: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window =
        SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960, 0);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
    if (!renderer) {
        std::fprintf(stderr, "bench_bare_window: no renderer: %s\n", SDL_GetError());
        return 1;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    std::printf("bench_bare_window: %s renderer on %s\n", info.name, SDL_GetCurrentVideoDriver());
    std::fflush(stdout);
    const Uint64 frequency = SDL_GetPerformanceFrequency();
    const Uint64 start = SDL_GetPerformanceCounter();
    Uint64 next = start;
    for (bool running = true; running;) {
        SDL_Event event;
        while (SDL_PollEvent(&event))
            if (event.type == SDL_QUIT) running = false;
        SDL_SetRenderDrawColor(renderer, 0x1B, 0x2A, 0x49, 255);
        SDL_RenderClear(renderer);
        SDL_RenderPresent(renderer);
        next += frequency / 60;
        const Uint64 now = SDL_GetPerformanceCounter();
        if (next > now) SDL_Delay(Uint32((next - now) * 1000 / frequency));
        if (seconds > 0 && double(now - start) / double(frequency) >= seconds) running = false;
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
