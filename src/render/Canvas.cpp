/*
 * Rasterises shapes by asking a distance function about the centre of each pixel in a box and
 * turning the answer into coverage. Fill, FillGradient, Shadow and BlendRgba all end in Blend,
 * which composites over the premultiplied float buffer; Set overwrites a pixel instead. Colours
 * come in and go out with straight alpha, so the conversion happens on the way in and again in At
 * and Pixels. The shape builders return closures that own copies of their parameters and can be
 * nested freely.
 */
#include "render/Canvas.h"

#include <algorithm>
#include <cmath>

namespace rt::render {

namespace {

float Clamp01(float v) {
    return std::clamp(v, 0.f, 1.f);
}

// Runs from 0 at e0 to 1 at e1 with a level slope at both ends; e0 and e1 must differ.
float SmoothStep(float e0, float e1, float x) {
    const float t = Clamp01((x - e0) / (e1 - e0));
    return t * t * (3.f - 2.f * t);
}

}  // namespace

// Red sits in the highest of the three bytes: 0xFF8000 gives 1, about 0.5 and 0.
Color Hex(std::uint32_t rgb, float alpha) {
    return {float((rgb >> 16) & 0xFF) / 255.f, float((rgb >> 8) & 0xFF) / 255.f, float(rgb & 0xFF) / 255.f,
            alpha};
}

Color Mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Above 1 the excess is the share of the way to white: 1.25 takes a channel of 0.4 to 0.55, and 2
// or more gives white. Alpha stays as it was.
Color Shade(Color c, float factor) {
    if (factor <= 1.f) return {c.r * factor, c.g * factor, c.b * factor, c.a};
    const float t = std::min(1.f, factor - 1.f);
    return Mix(c, Color{1, 1, 1, c.a}, t);
}

// Sizes below one are raised to one, so there is at least one pixel; all start fully transparent.
Canvas::Canvas(int width, int height)
    : m_width(std::max(1, width)),
      m_height(std::max(1, height)),
      m_rgba(std::size_t(m_width) * std::size_t(m_height) * 4, 0.f) {}

// Source-over on premultiplied values: white at half coverage on opaque black gives 0.5 per
// channel and alpha 1. There is no bounds check here, so callers must clip x and y first.
void Canvas::Blend(int x, int y, Color c, float coverage) {
    const float a = c.a * coverage;
    if (a <= 0.f) return;
    float* p = &m_rgba[(std::size_t(y) * std::size_t(m_width) + std::size_t(x)) * 4];
    const float keep = 1.f - a;
    p[0] = c.r * a + p[0] * keep;
    p[1] = c.g * a + p[1] * keep;
    p[2] = c.b * a + p[2] * keep;
    p[3] = a + p[3] * keep;
}

void Canvas::Fill(const Distance& shape, Box bounds, Color color) {
    FillGradient(shape, bounds, color, color);
}

void Canvas::FillGradient(const Distance& shape, Box b, Color top, Color bottom) {
    // One extra pixel on each side leaves room for the soft edge, and clamping to the canvas keeps
    // Blend within the buffer.
    const int x0 = std::max(0, int(std::floor(b.x0)) - 1), x1 = std::min(m_width, int(std::ceil(b.x1)) + 1);
    const int y0 = std::max(0, int(std::floor(b.y0)) - 1), y1 = std::min(m_height, int(std::ceil(b.y1)) + 1);
    // The minimum of one avoids dividing by zero for a flat box.
    const float span = std::max(1.f, b.y1 - b.y0);
    for (int y = y0; y < y1; ++y) {
        const Color c = Mix(top, bottom, Clamp01((float(y) + 0.5f - b.y0) / span));
        for (int x = x0; x < x1; ++x) {
            const float d = shape(float(x) + 0.5f, float(y) + 0.5f);
            if (d >= 0.5f) continue;
            // Coverage falls linearly across the outline: 1 at half a pixel inside, 0.5 on the
            // edge, 0.25 at a quarter pixel outside.
            Blend(x, y, c, Clamp01(0.5f - d));
        }
    }
}

void Canvas::Shadow(const Distance& shape, Box b, Color color, float blur) {
    // A blur of at least one pixel keeps the SmoothStep range from being empty.
    blur = std::max(1.f, blur);
    const int x0 = std::max(0, int(std::floor(b.x0 - blur)) - 1),
              x1 = std::min(m_width, int(std::ceil(b.x1 + blur)) + 1);
    const int y0 = std::max(0, int(std::floor(b.y0 - blur)) - 1),
              y1 = std::min(m_height, int(std::ceil(b.y1 + blur)) + 1);
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const float d = shape(float(x) + 0.5f, float(y) + 0.5f);
            if (d >= blur) continue;
            // The fade starts half a blur inside the shape and ends one blur outside. Squaring
            // thins the outer part: a quarter blur outside, the 0.5 becomes 0.25.
            const float f = 1.f - SmoothStep(-blur * 0.5f, blur, d);
            Blend(x, y, color, f * f);
        }
    }
}

void Canvas::BlendRgba(int x, int y, int w, int h, const std::uint8_t* rgba, int pitch, Color tint) {
    for (int j = 0; j < h; ++j) {
        const int ty = y + j;
        if (ty < 0 || ty >= m_height) continue;
        for (int i = 0; i < w; ++i) {
            const int tx = x + i;
            if (tx < 0 || tx >= m_width) continue;
            // Pitch is the byte distance between source rows and may be larger than w * 4.
            const std::uint8_t* s = rgba + std::ptrdiff_t(j) * pitch + i * 4;
            const Color c{tint.r * float(s[0]) / 255.f, tint.g * float(s[1]) / 255.f,
                          tint.b * float(s[2]) / 255.f, tint.a};
            // The source alpha serves as coverage, so the tint's own alpha multiplies with it.
            Blend(tx, ty, c, float(s[3]) / 255.f);
        }
    }
}

void Canvas::Set(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return;
    float* p = &m_rgba[(std::size_t(y) * std::size_t(m_width) + std::size_t(x)) * 4];
    p[0] = c.r * c.a;
    p[1] = c.g * c.a;
    p[2] = c.b * c.a;
    p[3] = c.a;
}

Color Canvas::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return {0, 0, 0, 0};
    const float* p = &m_rgba[(std::size_t(y) * std::size_t(m_width) + std::size_t(x)) * 4];
    // An empty pixel has no colour to recover, and dividing by its alpha would be a division by
    // zero.
    if (p[3] <= 0.f) return {0, 0, 0, 0};
    return {p[0] / p[3], p[1] / p[3], p[2] / p[3], p[3]};
}

std::vector<std::uint32_t> Canvas::Pixels() const {
    std::vector<std::uint32_t> out(std::size_t(m_width) * std::size_t(m_height));
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float* p = &m_rgba[i * 4];
        const float a = Clamp01(p[3]);
        std::uint32_t word = 0;
        if (a > 0.f) {
            // Dividing by alpha undoes the premultiplication before rounding: half-transparent
            // red, stored as 0.5 with alpha 0.5, becomes 0x80FF0000.
            const auto channel = [a](float v) { return std::uint32_t(std::lround(Clamp01(v / a) * 255.f)); };
            word = (std::uint32_t(std::lround(a * 255.f)) << 24) | (channel(p[0]) << 16) |
                   (channel(p[1]) << 8) | channel(p[2]);
        }
        out[i] = word;
    }
    return out;
}

Distance Canvas::RoundRect(float x, float y, float w, float h, float radius) {
    const float hw = w * 0.5f, hh = h * 0.5f;
    // The radius is limited to half the shorter side, where the box becomes a capsule.
    const float r = std::clamp(radius, 0.f, std::min(hw, hh));
    const float cx = x + hw, cy = y + hh;
    return [=](float px, float py) {
        // The box is shrunk by r, measured against, and grown again by the final - r, which rounds
        // the corners. In the middle of a 100 x 50 box with radius 10, qx is -40 and qy -15,
        // giving -15 - 10 = -25, the distance to the nearest edge.
        const float qx = std::fabs(px - cx) - (hw - r);
        const float qy = std::fabs(py - cy) - (hh - r);
        const float ox = std::max(qx, 0.f), oy = std::max(qy, 0.f);
        return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.f) - r;
    };
}

Distance Canvas::Circle(float cx, float cy, float r) {
    return [=](float px, float py) { return std::hypot(px - cx, py - cy) - r; };
}

// The radius is that of the middle line: radius 10 with thickness 4 covers 8 to 12.
Distance Canvas::Ring(float cx, float cy, float r, float thickness) {
    return [=](float px, float py) { return std::fabs(std::hypot(px - cx, py - cy) - r) - thickness * 0.5f; };
}

Distance Canvas::Polygon(std::vector<Vec2> v) {
    return [v = std::move(v)](float px, float py) {
        // Fewer than three points enclose nothing; the huge distance means no pixel is painted.
        if (v.size() < 3) return 1e9f;
        float d = 1e18f;
        float s = 1.f;
        for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
            const float ex = v[j].x - v[i].x, ey = v[j].y - v[i].y;
            const float wx = px - v[i].x, wy = py - v[i].y;
            // Finds the nearest point on the edge, held between its two ends. Distances stay
            // squared until the single root at the end.
            const float t = std::clamp((wx * ex + wy * ey) / (ex * ex + ey * ey), 0.f, 1.f);
            const float bx = wx - ex * t, by = wy - ey * t;
            d = std::min(d, bx * bx + by * by);
            // Each edge that crosses the horizontal line through the point on one side flips the
            // sign, so an odd number of crossings means inside. This works for concave shapes such
            // as stars and for either winding order.
            const bool c1 = py >= v[i].y, c2 = py<v[j].y, c3 = ex * wy> ey * wx;
            if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
        }
        return s * std::sqrt(d);
    };
}

Distance Canvas::Segment(Vec2 a, Vec2 b, float thickness) {
    return [=](float px, float py) {
        const float ex = b.x - a.x, ey = b.y - a.y;
        // The floor lets equal end points work: the result is a round dot. Clamping t also gives
        // longer segments round caps.
        const float len2 = std::max(1e-6f, ex * ex + ey * ey);
        const float t = std::clamp(((px - a.x) * ex + (py - a.y) * ey) / len2, 0.f, 1.f);
        return std::hypot(px - (a.x + ex * t), py - (a.y + ey * t)) - thickness * 0.5f;
    };
}

Distance Canvas::Star(float cx, float cy, float outer, float inner, int points, float degrees) {
    std::vector<Vec2> v;
    for (int i = 0; i < points * 2; ++i) {
        // Outer and inner corners alternate, so five points make ten corners 36 degrees apart. The
        // default of -90 degrees puts the first tip at the top.
        const float ang = (degrees + 180.f * float(i) / float(points)) * 3.14159265f / 180.f;
        const float r = i % 2 ? inner : outer;
        v.push_back({cx + r * std::cos(ang), cy + r * std::sin(ang)});
    }
    return Polygon(std::move(v));
}

// Here r reaches to the corners, not to the sides.
Distance Canvas::RegularPolygon(float cx, float cy, float r, int sides, float degrees) {
    std::vector<Vec2> v;
    for (int i = 0; i < sides; ++i) {
        const float ang = (degrees + 360.f * float(i) / float(sides)) * 3.14159265f / 180.f;
        v.push_back({cx + r * std::cos(ang), cy + r * std::sin(ang)});
    }
    return Polygon(std::move(v));
}

Distance Canvas::Union(Distance a, Distance b) {
    return [a = std::move(a), b = std::move(b)](float x, float y) { return std::min(a(x, y), b(x, y)); };
}

Distance Canvas::Subtract(Distance a, Distance b) {
    // Negating b swaps its inside and outside, so the maximum keeps what is in a but not in b.
    return [a = std::move(a), b = std::move(b)](float x, float y) { return std::max(a(x, y), -b(x, y)); };
}

}  // namespace rt::render
