#pragma once
// Maps the 720 x 1280 design space into a window of any size: scaled to fit with the aspect kept,
// centred, the rest letterboxed. Pointer positions go back the same way.
#include "runtime/IRenderer.h"
#include "runtime/Vector.h"

namespace rt::render {

class DesignViewport {
public:
    static constexpr float DesignWidth = 720.f;
    static constexpr float DesignHeight = 1280.f;

    DesignViewport() = default;
    DesignViewport(int windowWidth, int windowHeight);

    float Scale() const { return m_scale; }  // window pixels per design unit
    float OffsetX() const { return m_offsetX; }
    float OffsetY() const { return m_offsetY; }
    // The window rectangle the design space fills.
    Rect Area() const { return {m_offsetX, m_offsetY, DesignWidth * m_scale, DesignHeight * m_scale}; }

    Vec2 ToWindow(Vec2 design) const {
        return {m_offsetX + design.x * m_scale, m_offsetY + design.y * m_scale};
    }
    Rect ToWindow(const Rect& design) const;
    Vec2 ToDesign(Vec2 window) const;
    // Whether a window point lies on the design area rather than in the letterbox.
    bool Covers(Vec2 window) const;

private:
    float m_scale = 1.f;
    float m_offsetX = 0.f;
    float m_offsetY = 0.f;
};

}  // namespace rt::render
