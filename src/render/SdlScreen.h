#pragma once
// The screen service over the desktop window. It can be made before the window opens (the
// application asks for its frame rate and for the display to stay awake when it starts); what
// was asked is applied once the window attaches.
#include <SDL.h>

#include "runtime/IScreen.h"

namespace rt::render {

class SdlScreen : public IScreen {
public:
    SdlScreen(int width, int height) : m_width(width), m_height(height) {}

    void Attach(SDL_Window* window);
    void Detach() { m_window = nullptr; }

    int Width() const override;
    int Height() const override;
    bool FullScreen() const override { return m_fullScreen; }
    void SetResolution(int width, int height, bool fullScreen) override;
    void SetTargetFrameRate(int framesPerSecond) override { m_frameRate = framesPerSecond; }
    int TargetFrameRate() const override { return m_frameRate; }
    void SetNeverSleep(bool neverSleep) override;
    bool NeverSleep() const { return m_neverSleep; }

private:
    SDL_Window* m_window = nullptr;
    int m_width;
    int m_height;
    bool m_fullScreen = false;
    int m_frameRate = 60;
    bool m_neverSleep = false;
};

}  // namespace rt::render
