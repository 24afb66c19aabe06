#pragma once
// Runs a prepared runtime in a window: the one way both the client and the development match
// open their window, so size, counted frames and pacing mean the same in both.
#if __has_include(<SDL.h>)
#include <tuple>
#include <utility>

#include "render/WindowApp.h"
#include "runtime/Runtime.h"
#include "runtime/Services.h"

// Options: anything with frames, screenshot, paced, windowSize and renderer (the client's and the
// development match's options). Prepare: fills the runtime before the first frame.
template <class Options, class Prepare>
int RunInWindow(const Options& options, rt::Services services, Prepare&& prepare) {
    services.audio = rt::render::WindowApp::CreateAudio();
    rt::render::WindowOptions window;
    window.frames = options.frames;
    window.screenshot = options.screenshot;
    window.paced = options.paced;
    window.renderer = options.renderer == "software" ? rt::render::RendererChoice::Software
                      : options.renderer == "gpu"    ? rt::render::RendererChoice::Gpu
                                                     : rt::render::RendererChoice::Auto;
    if (options.windowSize) std::tie(window.width, window.height) = *options.windowSize;
    rt::render::WindowApp app(window);
    // Before the objects exist, so the frame rate and staying awake they ask for reach the window.
    services.screen = app.CreateScreen();
    rt::Runtime runtime(std::move(services));
    std::forward<Prepare>(prepare)(runtime);
    return app.Run(runtime);
}
#endif
