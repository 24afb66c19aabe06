// One busy frame on SDL's software renderer in an offscreen window at the design resolution:
// the runtime updates and draws a board, 24 moving tokens with their plates, six seat panels with
// pictures, flags and labels, a top bar, the die and buttons, and the frame is presented. The
// budget is under 8 ms a frame.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "render/SdlRenderer.h"
#include "runtime/Label.h"
#include "runtime/Runtime.h"
#include "runtime/Sprite.h"
#include "runtime/services/ServiceFactory.h"

namespace {

// Moves a token round a circle, so its drawing changes place every frame as tokens do while hopping.
class Orbit : public rt::Component {
public:
    Orbit(float cx, float cy, float radius, float phase)
        : m_cx(cx), m_cy(cy), m_radius(radius), m_phase(phase) {}

protected:
    void Update() override {
        m_phase += GetRuntime().DeltaTime() * 1.5f;
        GetGameObject().SetLocalPosition(m_cx + m_radius * std::cos(m_phase),
                                         m_cy + m_radius * std::sin(m_phase));
    }

private:
    float m_cx, m_cy, m_radius, m_phase;
};

rt::GameObject* AddSprite(rt::Runtime& runtime, rt::GameObject* parent, const std::string& name, float x,
                          float y, float w, float h, rt::Color tint = {}) {
    rt::GameObject* o = runtime.CreateObject(name, parent);
    o->SetLocalPosition(x, y);
    o->SetSize(w, h);
    o->AddComponent<rt::Sprite>(name)->SetColor(tint);
    return o;
}

void AddLabel(rt::Runtime& runtime, rt::GameObject* parent, const std::string& text, float x, float y,
              float w, int size, rt::TextAlign align = rt::TextAlign::Center) {
    rt::GameObject* o = runtime.CreateObject("Label", parent);
    o->SetLocalPosition(x, y);
    o->SetSize(w, float(size) * 1.4f);
    auto* label = o->AddComponent<rt::Label>(text, size);
    label->SetAlignment(align);
    label->SetDepth(2);
}

void BuildMatchScreen(rt::Runtime& runtime) {
    rt::GameObject* root = runtime.CreateObject("Stage");
    AddSprite(runtime, root, "Panel", 0, -580, 700, 100, {1, 1, 1, 0.12f});
    AddLabel(runtime, root, "1st 2,850", -200, -580, 300, 28);
    AddLabel(runtime, root, "2nd 950", 120, -580, 300, 28);
    AddSprite(runtime, root, "Button", 300, -580, 80, 80, {0.92f, 0.34f, 0.34f, 1});
    AddSprite(runtime, root, "Board_6", 0, -60, 720, 720);
    for (int seat = 0; seat < 6; ++seat) {
        const float x = seat % 2 == 0 ? -180.f : 180.f;
        const float y = seat < 2 ? -500.f : seat < 4 ? 400.f : 520.f;
        rt::GameObject* panel = AddSprite(runtime, root, "Panel", x, y, 340, 100, {1, 1, 1, 0.14f});
        AddSprite(runtime, panel, "ProfilePic_0" + std::to_string(seat + 1), -120, 0, 80, 80);
        AddSprite(runtime, panel, "Flag_KR", -40, 25, 42, 28);
        AddLabel(runtime, panel, "Player " + std::to_string(seat + 1), 40, -22, 200, 28, rt::TextAlign::Left);
        AddLabel(runtime, panel, "Lv. " + std::to_string(10 + seat), 40, 22, 200, 22, rt::TextAlign::Left);
        AddSprite(runtime, panel, "bar_bg", 40, 40, 180, 10, {0, 0, 0, 0.4f});
        for (int t = 0; t < 4; ++t) {
            const float phase = float(seat * 4 + t) * 0.26f;
            rt::GameObject* plate =
                AddSprite(runtime, root, "MarkerBG_0" + std::to_string(seat + 1), 0, 0, 46, 46);
            plate->AddComponent<Orbit>(0.f, -60.f, 120.f + float(t) * 50.f, phase);
            rt::GameObject* token =
                AddSprite(runtime, root, "Marker_0" + std::to_string(seat + 1), 0, 0, 42, 42);
            token->AddComponent<Orbit>(0.f, -60.f, 120.f + float(t) * 50.f, phase);
        }
    }
    AddSprite(runtime, root, "dice_05", 250, 330, 96, 96);
    AddSprite(runtime, root, "Button", -160, 330, 260, 90, {0.18f, 0.5f, 0.93f, 1});
    AddLabel(runtime, root, "Auto", -160, 324, 260, 36);
}

void RunFrames(benchmark::State& state, SDL_Renderer* sdl, SDL_Window* window) {
    rt::Runtime runtime(rt::MakeTestServices());
    runtime.SetRenderer(std::make_unique<rt::render::SdlRenderer>(sdl));
    BuildMatchScreen(runtime);
    for (int i = 0; i < 5; ++i) runtime.Step(1.f / 60.f);  // art is painted once, then cached
    for (auto _ : state) {
        runtime.Step(1.f / 60.f);
        // SDL queues draws until a flush or present; without one the frame is never painted.
        SDL_RenderFlush(sdl);
        if (window) SDL_RenderPresent(sdl);
    }
    state.counters["commands"] = double(runtime.BuildDrawList().size());
    runtime.SetRenderer(nullptr);
}

// Update and draw into the software renderer's own 720 x 1280 surface.
void BM_RenderBusyFrame(benchmark::State& state) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 720, 1280, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* sdl = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (!sdl) {
        state.SkipWithError("no software renderer");
        return;
    }
    RunFrames(state, sdl, nullptr);
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
}
BENCHMARK(BM_RenderBusyFrame)->Unit(benchmark::kMillisecond);

// The same in a window of SDL's offscreen driver, presented every frame as the game loop does.
void BM_RenderBusyFramePresented(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        state.SkipWithError("no video driver");
        return;
    }
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");  // as the window does offscreen
    SDL_Window* window = SDL_CreateWindow("bench", 0, 0, 720, 1280, 0);
    SDL_Renderer* sdl = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
    if (sdl)
        RunFrames(state, sdl, window);
    else
        state.SkipWithError("no software renderer");
    if (sdl) SDL_DestroyRenderer(sdl);
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
BENCHMARK(BM_RenderBusyFramePresented)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
