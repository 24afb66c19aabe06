#pragma once
// The desktop window around one Runtime: opens a resizable window (portrait, 9:16), plugs in the
// SDL renderer and input, and steps the runtime at 60 frames a second until the window closes or
// the game quits. With `frames` set it draws that many frames at a fixed 1/60 s step, writes the
// last one to `screenshot` when given, and returns: that mode works on SDL's offscreen driver
// (SDL_VIDEODRIVER=offscreen) and under Xvfb.
//
// A live run sleeps while nothing moves: it steps again when an event comes, when the runtime's
// next wake-up is due (Runtime::NextWake), or at a low polling rate, and presents only frames
// that changed. It keeps its size, place and full screen (F11) in the stored settings.
//
//     rt::Services services = rt::MakeDesktopServices(dataDir);
//     rt::render::WindowApp window(options);
//     services.audio = rt::render::WindowApp::CreateAudio();
//     services.screen = window.CreateScreen();
//     rt::Runtime runtime(std::move(services));
//     ... persistent objects, scenes, first scene ...
//     return window.Run(runtime);
#include <SDL.h>

#include <memory>
#include <string>

#include "render/SdlRenderer.h"
#include "runtime/IAudio.h"
#include "runtime/IScreen.h"

namespace rt {
class IPreferences;
class Runtime;
}  // namespace rt

namespace rt::render {

// Which SDL renderer draws the window. Auto takes the GPU's unless OpenGL turns out to be a
// software rasteriser (llvmpipe, softpipe: a machine or X server without a GPU), where SDL's own
// software renderer costs a fraction: it copies only the changed pixels to the window.
enum class RendererChoice { Auto, Software, Gpu };

struct WindowOptions {
    std::string title = "Dorvani";
    int width = 540;  // window pixels; the design space is scaled to fit
    int height = 960;
    int frames = 0;          // 0: run until quit
    std::string screenshot;  // with frames: the PNG of the last frame
    bool paced = false;      // counted frames also take their time on the clock (servers answer between)
    RendererChoice renderer = RendererChoice::Auto;  // the offscreen driver always draws in software
    RenderSettings render;
};

class WindowApp {
public:
    explicit WindowApp(WindowOptions options);
    ~WindowApp();
    WindowApp(const WindowApp&) = delete;
    WindowApp& operator=(const WindowApp&) = delete;

    // Audio for the Services: the mixer when there is a device, else a silent stand-in.
    static std::unique_ptr<IAudio> CreateAudio();
    // The screen for the Services, so the application can set its frame rate and keep the
    // display awake before the window opens. Without one, Run puts one in (and SDL's clipboard
    // when the services have none).
    std::unique_ptr<IScreen> CreateScreen() const;

    // The OpenGL probe's child process: with ProbeVariable set to "1" in its environment, the
    // program's main() calls this first; it makes a hidden OpenGL window, prints GL_RENDERER and
    // returns the exit code. The window itself asks a child, so that a software rasteriser's
    // libraries and threads never load into the game's own process.
    static constexpr const char* ProbeVariable = "DORVANI_GL_PROBE";
    static int PrintOpenGlRenderer();

    // Opens the window and runs; returns the process exit code (1 when no window could be made
    // or the screenshot could not be written). The runtime's renderer is removed again on return.
    int Run(Runtime& runtime);

    // The renderer while Run is going (null otherwise): the application hands it the colour table.
    SdlRenderer* Renderer() const { return m_drawer; }

private:
    bool Open(int width, int height, IPreferences* store);
    void Close();
    void SaveGeometry(IPreferences* store) const;
    void ToggleFullScreen();
    // Shows the frame just drawn: only its changed regions where the renderer keeps its output.
    void Present();

    WindowOptions m_options;
    SDL_Window* m_window = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    SdlRenderer* m_drawer = nullptr;  // owned by the runtime while running
    bool m_videoStarted = false;
    bool m_fullScreen = false;
    SDL_Rect m_windowed{};  // the window's place and size before it went full screen
    bool m_canWait = true;  // the video driver can sleep until an event (not offscreen)
};

}  // namespace rt::render
