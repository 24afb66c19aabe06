/*
 * Keeps the requested size, full-screen mode and sleep setting in members and passes them to the
 * SDL window while one is attached. Until then the setters only store, and Width and Height answer
 * with the stored size.
 */
#include "render/SdlScreen.h"

#include <algorithm>

namespace rt::render {

void SdlScreen::Attach(SDL_Window* window) {
    m_window = window;
    if (!m_window) return;
    SDL_SetWindowFullscreen(m_window, m_fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    if (!m_fullScreen) SDL_SetWindowSize(m_window, m_width, m_height);
    if (m_neverSleep) SDL_DisableScreenSaver();
}

int SdlScreen::Width() const {
    if (!m_window) return m_width;
    int w = 0, h = 0;
    // Counts pixels, which on a high-DPI display can exceed the window size.
    SDL_GetWindowSizeInPixels(m_window, &w, &h);
    return w;
}

int SdlScreen::Height() const {
    if (!m_window) return m_height;
    int w = 0, h = 0;
    SDL_GetWindowSizeInPixels(m_window, &w, &h);
    return h;
}

void SdlScreen::SetResolution(int width, int height, bool fullScreen) {
    // A window smaller than this could not show a button.
    m_width = std::max(90, width);
    m_height = std::max(160, height);
    m_fullScreen = fullScreen;
    // Attaching the same window again applies the new mode and size.
    if (m_window) Attach(m_window);
}

void SdlScreen::SetNeverSleep(bool neverSleep) {
    m_neverSleep = neverSleep;
    if (!m_window) return;
    if (neverSleep)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
}

}  // namespace rt::render
