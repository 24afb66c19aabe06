#include "render/WindowApp.h"

#include <algorithm>
#include <cstring>

#include "base/Log.h"
#include "render/SdlAudio.h"
#include "render/SdlInput.h"
#include "render/SdlScreen.h"
#include "runtime/IDevice.h"
#include "runtime/Runtime.h"
#include "runtime/services/SilentAudio.h"

namespace rt::render {

WindowApp::WindowApp(WindowOptions options) : m_options(std::move(options)) {}

WindowApp::~WindowApp() {
    Close();
}

std::unique_ptr<IAudio> WindowApp::CreateAudio() {
    auto audio = std::make_unique<SdlAudio>();
    if (audio->IsOpen()) return audio;
    return std::make_unique<SilentAudio>();
}

std::unique_ptr<IScreen> WindowApp::CreateScreen() const {
    return std::make_unique<SdlScreen>(m_options.width, m_options.height);
}

bool WindowApp::Open(int width, int height) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        base::Logger(base::Channels::RENDER)->error("No video: {}", SDL_GetError());
        return false;
    }
    m_videoStarted = true;
    m_window = SDL_CreateWindow(m_options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                std::max(90, width), std::max(160, height),
                                SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!m_window) {
        base::Logger(base::Channels::RENDER)->error("No window: {}", SDL_GetError());
        return false;
    }
    SDL_SetWindowMinimumSize(m_window, 180, 320);
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool offscreen = driver && std::strcmp(driver, "offscreen") == 0;
    // Offscreen there is nothing to accelerate: the window's own pixels are the frame, with no
    // GL driver loaded to copy them.
    if (offscreen) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (!m_options.software && !offscreen)
        m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_ACCELERATED);
    if (!m_renderer) m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_SOFTWARE);
    if (!m_renderer) {
        base::Logger(base::Channels::RENDER)->error("No renderer: {}", SDL_GetError());
        return false;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(m_renderer, &info);
    base::Logger(base::Channels::RENDER)
        ->info("Window on {} with the {} renderer", driver ? driver : "?", info.name ? info.name : "?");
    return true;
}

void WindowApp::Close() {
    if (m_renderer) SDL_DestroyRenderer(m_renderer);
    m_renderer = nullptr;
    if (m_window) SDL_DestroyWindow(m_window);
    m_window = nullptr;
    if (m_videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    m_videoStarted = false;
}

int WindowApp::Run(Runtime& runtime) {
    if (!runtime.Screen()) runtime.GetServices().screen = CreateScreen();
    auto* screen = dynamic_cast<SdlScreen*>(runtime.Screen());
    const int width = screen ? screen->Width() : m_options.width;
    const int height = screen ? screen->Height() : m_options.height;
    if (!Open(width, height)) {
        Close();
        return 1;
    }
    if (screen) screen->Attach(m_window);
    auto drawer = std::make_unique<SdlRenderer>(m_renderer, m_options.render);
    m_drawer = drawer.get();
    runtime.SetRenderer(std::move(drawer));

    const int fps =
        screen && screen->TargetFrameRate() > 0 ? std::clamp(screen->TargetFrameRate(), 10, 240) : 60;
    const double frameSeconds = 1.0 / double(fps);
    const bool counted = m_options.frames > 0;
    const Uint64 frequency = SDL_GetPerformanceFrequency();
    Uint64 last = SDL_GetPerformanceCounter();
    bool running = true;
    int frame = 0;
    int exitCode = 0;
    while (running) {
        // Pointer events come in window points, which differ from pixels on high-density displays.
        int pointsW = 0, pointsH = 0;
        SDL_GetWindowSize(m_window, &pointsW, &pointsH);
        const DesignViewport pointer(pointsW, pointsH);
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            if (!SdlInput::Handle(event, runtime.GetInput(), pointer)) running = false;
        }
        const Uint64 now = SDL_GetPerformanceCounter();
        // A counted run steps exactly; a live one follows the clock, never more than 0.1 s at once.
        const double dt =
            counted ? frameSeconds : std::clamp(double(now - last) / double(frequency), 0.0, 0.1);
        last = now;
        runtime.Step(float(dt));
        SdlInput::FollowFocus(runtime.GetInput());
        ++frame;
        if (counted && frame >= m_options.frames) {
            if (!m_options.screenshot.empty() && !m_drawer->SaveScreenshot(m_options.screenshot))
                exitCode = 1;
            running = false;
        }
        SDL_RenderPresent(m_renderer);
        if (runtime.Device() && runtime.Device()->QuitRequested()) running = false;
        if (!counted && running) {
            const double spent = double(SDL_GetPerformanceCounter() - now) / double(frequency);
            if (spent < frameSeconds) SDL_Delay(Uint32((frameSeconds - spent) * 1000.0));
        }
    }
    runtime.SetRenderer(nullptr);
    m_drawer = nullptr;
    if (screen) screen->Detach();
    Close();
    return exitCode;
}

}  // namespace rt::render
