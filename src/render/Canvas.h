#pragma once
// A small software painter for the game's code-made art: shapes given as signed distance
// functions (negative inside, in pixels), filled with anti-aliased edges, soft shadows and
// vertical gradients. Pixels are premultiplied floats while painting; Pixels() hands out the
// straight-alpha ARGB8888 words that SDL textures take.
#include <cstdint>
#include <functional>
#include <vector>

#include "runtime/IRenderer.h"
#include "runtime/Vector.h"

namespace rt::render {

using Distance = std::function<float(float x, float y)>;

struct Box {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

class Canvas {
public:
    Canvas(int width, int height);

    int Width() const { return m_width; }
    int Height() const { return m_height; }

    // Colour everything inside `shape` (limited to `bounds`), edges anti-aliased over a pixel.
    void Fill(const Distance& shape, Box bounds, Color color);
    // The same with a colour that runs from `top` at y0 to `bottom` at y1.
    void FillGradient(const Distance& shape, Box bounds, Color top, Color bottom);
    // A blurred copy of the shape, fading out over `blur` pixels: shadows and glows.
    void Shadow(const Distance& shape, Box bounds, Color color, float blur);
    // Composites straight-alpha RGBA bytes (as a font renderer makes) at (x, y), tinted.
    void BlendRgba(int x, int y, int w, int h, const std::uint8_t* rgba, int pitch, Color tint);

    // Replaces one pixel (straight alpha), for painters that compute every pixel themselves.
    void Set(int x, int y, Color c);
    Color At(int x, int y) const;  // straight alpha
    std::vector<std::uint32_t> Pixels() const;

    // Distance functions, in pixels.
    static Distance RoundRect(float x, float y, float w, float h, float radius);
    static Distance Circle(float cx, float cy, float r);
    static Distance Ring(float cx, float cy, float r, float thickness);
    static Distance Polygon(std::vector<Vec2> points);
    static Distance Segment(Vec2 a, Vec2 b, float thickness);
    static Distance Star(float cx, float cy, float outer, float inner, int points, float degrees = -90.f);
    static Distance RegularPolygon(float cx, float cy, float r, int sides, float degrees = -90.f);
    static Distance Union(Distance a, Distance b);
    static Distance Subtract(Distance a, Distance b);

private:
    void Blend(int x, int y, Color c, float coverage);

    int m_width;
    int m_height;
    std::vector<float> m_rgba;  // premultiplied
};

Color Hex(std::uint32_t rgb, float alpha = 1.f);
Color Mix(Color a, Color b, float t);
Color Shade(Color c, float factor);  // darker below 1, lighter above (towards white)

}  // namespace rt::render
