/*
 * Computes one scale and the letterbox offsets from the window size, then uses them for mapping in
 * both directions.
 */
#include "render/DesignViewport.h"

#include <algorithm>

namespace rt::render {

DesignViewport::DesignViewport(int windowWidth, int windowHeight) {
    const float w = float(std::max(1, windowWidth)), h = float(std::max(1, windowHeight));
    // The tighter axis decides: a 1440 x 1280 window allows 2 and 1, so the scale is 1 and 360
    // pixels remain on each side.
    m_scale = std::min(w / DesignWidth, h / DesignHeight);
    m_offsetX = (w - DesignWidth * m_scale) * 0.5f;
    m_offsetY = (h - DesignHeight * m_scale) * 0.5f;
}

Rect DesignViewport::ToWindow(const Rect& d) const {
    return {m_offsetX + d.x * m_scale, m_offsetY + d.y * m_scale, d.w * m_scale, d.h * m_scale};
}

Vec2 DesignViewport::ToDesign(Vec2 window) const {
    return {(window.x - m_offsetX) / m_scale, (window.y - m_offsetY) / m_scale};
}

bool DesignViewport::Covers(Vec2 window) const {
    const Vec2 d = ToDesign(window);
    // The right and bottom edges are exclusive, so x = 720 is outside.
    return d.x >= 0 && d.y >= 0 && d.x < DesignWidth && d.y < DesignHeight;
}

}  // namespace rt::render
