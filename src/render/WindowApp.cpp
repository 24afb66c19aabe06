#include "render/WindowApp.h"

#include <algorithm>
#include <cctype>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "base/Log.h"
#include "render/OpenGlProbe.h"
#include "render/SdlAudio.h"
#include "render/SdlClipboard.h"
#include "render/SdlInput.h"
#include "render/SdlScreen.h"
#include "runtime/IDevice.h"
#include "runtime/IPreferences.h"
#include "runtime/Runtime.h"
#include "runtime/services/SilentAudio.h"

namespace rt::render {

namespace {

constexpr std::string_view KeyX = "WindowX";
constexpr std::string_view KeyY = "WindowY";
constexpr std::string_view KeyWidth = "WindowWidth";
constexpr std::string_view KeyHeight = "WindowHeight";
constexpr std::string_view KeyFullScreen = "WindowFullScreen";

// With nothing moving the loop still looks round this often (conditions nobody announced).
constexpr double IdlePollSeconds = 0.5;
// A frame that changed without asking for the next one still gets it this soon.
constexpr double ChangedFollowSeconds = 1.0 / 20.0;
constexpr double StatsSeconds = 10.0;

// OpenGL drawn by the processor (Mesa's llvmpipe and softpipe, or any "software rasterizer"):
// every present then copies the whole frame through the rasteriser.
bool SoftwareRasteriser(std::string_view glRenderer) {
    std::string lower(glRenderer);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    for (std::string_view word : {"llvmpipe", "softpipe", "swrast", "software rasterizer", "lavapipe"})
        if (lower.find(word) != std::string::npos) return true;
    return false;
}

// GL_RENDERER of the context an OpenGL renderer has made current; empty for other renderers.
std::string GlRendererName(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name || std::strncmp(info.name, "opengl", 6) != 0)
        return {};
    constexpr unsigned GlRenderer = 0x1F01;  // GL_RENDERER
    using GetString = const unsigned char* (*)(unsigned);
    const auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = get ? get(GlRenderer) : nullptr;
    return name ? std::string(reinterpret_cast<const char*>(name)) : std::string();
}

// Some display shows a good part of the window there.
bool OnSomeDisplay(int x, int y, int w, int h) {
    const SDL_Rect window{x, y, w, h};
    for (int d = 0; d < SDL_GetNumVideoDisplays(); ++d) {
        SDL_Rect bounds{}, both{};
        if (SDL_GetDisplayBounds(d, &bounds) == 0 && SDL_IntersectRect(&window, &bounds, &both) &&
            both.w >= 64 && both.h >= 64)
            return true;
    }
    return false;
}

}  // namespace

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

bool WindowApp::Open(int width, int height, IPreferences* store) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        base::Logger(base::Channels::RENDER)->error("No video: {}", SDL_GetError());
        return false;
    }
    m_videoStarted = true;
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
    if (store && store->HasKey(KeyWidth) && store->HasKey(KeyHeight)) {
        const int w = store->GetInt(KeyWidth), h = store->GetInt(KeyHeight);
        if (w >= 180 && h >= 320 && w <= 16384 && h <= 16384) {
            width = w;
            height = h;
        }
        if (store->HasKey(KeyX) && store->HasKey(KeyY) &&
            OnSomeDisplay(store->GetInt(KeyX), store->GetInt(KeyY), width, height)) {
            x = store->GetInt(KeyX);
            y = store->GetInt(KeyY);
        }
    }
    m_window = SDL_CreateWindow(m_options.title.c_str(), x, y, std::max(90, width), std::max(160, height),
                                SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!m_window) {
        base::Logger(base::Channels::RENDER)->error("No window: {}", SDL_GetError());
        return false;
    }
    SDL_SetWindowMinimumSize(m_window, 180, 320);
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool offscreen = driver && std::strcmp(driver, "offscreen") == 0;
    m_canWait = !offscreen && !(driver && std::strcmp(driver, "dummy") == 0);
    bool software = offscreen || m_options.renderer == RendererChoice::Software;
    if (!software && m_options.renderer == RendererChoice::Auto) {
        const std::string gl = OpenGlProbe::RendererOfChild();
        software = SoftwareRasteriser(gl);
        if (software)
            base::Logger(base::Channels::RENDER)
                ->info("OpenGL is drawn by the processor ({}): SDL's software renderer instead", gl);
    }
    if (!software) {
        m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_ACCELERATED);
        // The probe may have failed; the renderer's own context tells as well.
        const std::string gl = m_renderer ? GlRendererName(m_renderer) : std::string();
        if (m_options.renderer == RendererChoice::Auto && SoftwareRasteriser(gl)) {
            base::Logger(base::Channels::RENDER)
                ->info("OpenGL is drawn by the processor ({}): SDL's software renderer instead", gl);
            SDL_DestroyRenderer(m_renderer);
            m_renderer = nullptr;
            software = true;
        }
    }
    // SDL would show a software window's pixels through OpenGL where it can; on a software
    // rasteriser that is the very cost avoided here, so the window's own surface goes to X.
    if (software) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (!m_renderer) m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_SOFTWARE);
    if (!m_renderer) {
        base::Logger(base::Channels::RENDER)->error("No renderer: {}", SDL_GetError());
        return false;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(m_renderer, &info);
    base::Logger(base::Channels::RENDER)
        ->info("Window on {} with the {} renderer", driver ? driver : "?", info.name ? info.name : "?");
    if (store && store->GetInt(KeyFullScreen, 0) == 1) ToggleFullScreen();
    return true;
}

int WindowApp::PrintOpenGlRenderer() {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* window = SDL_CreateWindow("probe", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    int code = 1;
    if (context) {
        constexpr unsigned GlRenderer = 0x1F01;  // GL_RENDERER
        using GetString = const unsigned char* (*)(unsigned);
        const auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
        if (const unsigned char* name = get ? get(GlRenderer) : nullptr) {
            std::printf("%s\n", reinterpret_cast<const char*>(name));
            std::fflush(stdout);
            code = 0;
        }
    }
    // The parent has its answer; tearing a GL driver down buys nothing.
    std::_Exit(code);
}

void WindowApp::ToggleFullScreen() {
    if (!m_window) return;
    const bool want = !m_fullScreen;
    SDL_Rect display{};
    const int index = SDL_GetWindowDisplayIndex(m_window);
    if (want) {
        SDL_GetWindowPosition(m_window, &m_windowed.x, &m_windowed.y);
        SDL_GetWindowSize(m_window, &m_windowed.w, &m_windowed.h);
        // The window is also moved over the whole display: where no window manager carries out
        // the full-screen state, the window would keep its size while SDL draws for the
        // display's, and the picture would be cut.
        if (index >= 0 && SDL_GetDisplayBounds(index, &display) == 0) {
            SDL_SetWindowPosition(m_window, display.x, display.y);
            SDL_SetWindowSize(m_window, display.w, display.h);
        }
    }
    if (SDL_SetWindowFullscreen(m_window, want ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        base::Logger(base::Channels::RENDER)
            ->warn("Full screen {}: {}", want ? "refused" : "could not be left", SDL_GetError());
        if (want && m_windowed.w > 0) {
            SDL_SetWindowSize(m_window, m_windowed.w, m_windowed.h);
            SDL_SetWindowPosition(m_window, m_windowed.x, m_windowed.y);
        }
        return;
    }
    if (!want && m_windowed.w > 0) {
        // Back to the size and place it had, which not every window manager restores.
        SDL_SetWindowSize(m_window, m_windowed.w, m_windowed.h);
        SDL_SetWindowPosition(m_window, m_windowed.x, m_windowed.y);
    }
    m_fullScreen = want;
    if (m_drawer) m_drawer->Invalidate();
}

void WindowApp::Present() {
    const std::vector<SDL_Rect>& damage = m_drawer->Damage();
    if (!m_drawer->KeepsOutput() || damage.empty()) {
        SDL_RenderPresent(m_renderer);
        return;
    }
    // The software renderer draws into the window's surface; presenting would send all of it to
    // the display, while only these regions changed.
    SDL_RenderFlush(m_renderer);
    if (SDL_UpdateWindowSurfaceRects(m_window, damage.data(), int(damage.size())) != 0)
        SDL_RenderPresent(m_renderer);
}

void WindowApp::SaveGeometry(IPreferences* store) const {
    if (!store || !m_window) return;
    store->SetInt(KeyFullScreen, m_fullScreen ? 1 : 0);
    // The windowed size and place; a full-screen window keeps the ones it had before.
    int x = m_windowed.x, y = m_windowed.y, w = m_windowed.w, h = m_windowed.h;
    if (!m_fullScreen) {
        SDL_GetWindowPosition(m_window, &x, &y);
        SDL_GetWindowSize(m_window, &w, &h);
    }
    if (w <= 0 || h <= 0) return;
    store->SetInt(KeyX, x);
    store->SetInt(KeyY, y);
    store->SetInt(KeyWidth, w);
    store->SetInt(KeyHeight, h);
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
    if (!runtime.Clipboard()) runtime.GetServices().clipboard = std::make_unique<SdlClipboard>();
    auto* screen = dynamic_cast<SdlScreen*>(runtime.Screen());
    const int width = screen ? screen->Width() : m_options.width;
    const int height = screen ? screen->Height() : m_options.height;
    const bool counted = m_options.frames > 0;
    // A counted run (a screenshot, a test) is the same everywhere: no stored window.
    IPreferences* store = counted ? nullptr : runtime.Preferences();
    if (!Open(width, height, store)) {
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
    const Uint64 frequency = SDL_GetPerformanceFrequency();
    const auto seconds = [frequency](Uint64 from, Uint64 to) {
        return double(to - from) / double(frequency);
    };
    Uint64 last = SDL_GetPerformanceCounter();
    bool running = true;
    int frame = 0;
    int exitCode = 0;
    double planned = 0;       // how long the loop meant to sleep before this frame
    Uint64 statsFrom = last;  // frames stepped and presented, logged now and then (debug)
    int statsFrame = 0, presented = 0;
    const auto handle = [&](const SDL_Event& event) {
        // Pointer events come in window points, which differ from pixels on high-density displays.
        int pointsW = 0, pointsH = 0;
        SDL_GetWindowSize(m_window, &pointsW, &pointsH);
        const DesignViewport pointer(pointsW, pointsH);
        if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F11 && !event.key.repeat) {
            ToggleFullScreen();
            return;
        }
        if (event.type == SDL_WINDOWEVENT &&
            (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_RESTORED))
            m_drawer->Invalidate();
        if (!SdlInput::Handle(event, runtime.GetInput(), pointer)) running = false;
    };
    while (running) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) handle(event);
        const Uint64 now = SDL_GetPerformanceCounter();
        // A counted run steps exactly; a live one follows the clock, never more than 0.1 s at once
        // beyond a planned sleep (a stall is not made up in one step).
        const double dt = counted ? frameSeconds : std::clamp(seconds(last, now), 0.0, planned + 0.1);
        planned = 0;
        last = now;
        runtime.Step(float(dt));
        SdlInput::FollowFocus(runtime.GetInput());
        ++frame;
        if (counted && frame >= m_options.frames) {
            if (!m_options.screenshot.empty() && !m_drawer->SaveScreenshot(m_options.screenshot))
                exitCode = 1;
            running = false;
        }
        if (m_drawer->Changed()) {
            Present();
            ++presented;
        }
        if (seconds(statsFrom, now) >= StatsSeconds) {
            base::Logger(base::Channels::RENDER)
                ->debug("{} frames stepped, {} presented in {:.0f} s", frame - statsFrame, presented,
                        seconds(statsFrom, now));
            statsFrom = now;
            statsFrame = frame;
            presented = 0;
        }
        if (runtime.Device() && runtime.Device()->QuitRequested()) running = false;
        if (counted && m_options.paced && running) {
            const double rest = frameSeconds - seconds(now, SDL_GetPerformanceCounter());
            if (rest > 0) SDL_Delay(Uint32(rest * 1000.0));
        }
        if (counted || !running) continue;
        // Sleep until the next frame is due: at once while things move, else at the runtime's next
        // wake-up, waking early for any event.
        double wait = runtime.NextWake(IdlePollSeconds);
        // A change nobody announced may be motion by code that never asks: look again soon.
        if (m_drawer->Changed() && wait >= IdlePollSeconds) wait = ChangedFollowSeconds;
        wait = std::max(wait, frameSeconds) - seconds(now, SDL_GetPerformanceCounter());
        if (wait <= 0) continue;
        planned = wait;
        if (!m_canWait) {
            // SDL waits for events on such a driver by looking every millisecond; nothing but a
            // quit comes there, which may wait a tenth of a second.
            SDL_Delay(Uint32(std::ceil(std::min(wait, 0.1) * 1000.0)));
            continue;
        }
        if (SDL_WaitEventTimeout(&event, int(std::ceil(wait * 1000.0))) != 0) {
            handle(event);
            // Not faster than the frame rate, however fast events come.
            const double rest = frameSeconds - seconds(now, SDL_GetPerformanceCounter());
            if (rest > 0) SDL_Delay(Uint32(rest * 1000.0));
        }
    }
    SaveGeometry(store);
    runtime.SetRenderer(nullptr);
    m_drawer = nullptr;
    if (screen) screen->Detach();
    Close();
    return exitCode;
}

}  // namespace rt::render
