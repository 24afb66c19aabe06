/*
 * Draws die faces and rank medals onto a Canvas. Sizes are fractions of the shorter canvas side,
 * so the art scales with the canvas, and both drawings build up from back to front with shadows
 * first.
 */
#include "render/DiceArt.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace rt::render {

void DiceArt::Face(Canvas& c, int value, const Palette& palette) {
    const float s = float(std::min(c.Width(), c.Height()));
    const float ox = (float(c.Width()) - s) * 0.5f, oy = (float(c.Height()) - s) * 0.5f;
    const Box all{0, 0, float(c.Width()), float(c.Height())};
    const float inset = s * 0.07f;
    const auto body = Canvas::RoundRect(ox + inset, oy + inset, s - 2 * inset, s - 2 * inset, s * 0.2f);
    // Only the part of the shadow that sticks out below and around the body stays visible, because
    // the body is painted over it.
    c.Shadow(Canvas::RoundRect(ox + inset, oy + inset + s * 0.03f, s - 2 * inset, s - 2 * inset, s * 0.2f),
             all, Color{0, 0, 0, 0.45f}, s * 0.05f);
    c.FillGradient(body, all, Color{1, 1, 1, 1}, Hex(0xE3E8F0));
    // The lower lip of the cube.
    c.Fill(Canvas::Subtract(body, Canvas::RoundRect(ox + inset, oy + inset - s * 0.04f, s - 2 * inset,
                                                    s - 2 * inset, s * 0.2f)),
           all, Hex(0xC3CBD8));
    // Pips sit on a 3 x 3 grid around a point just above the middle, which allows for the lip
    // below. On a 100-pixel face the pair {-1, -1} lands at (26, 25), the upper left.
    const float g = s * 0.24f, cx = ox + s * 0.5f, cy = oy + s * 0.49f;
    std::vector<std::pair<int, int>> pips;
    switch (std::clamp(value, 1, 6)) {
        case 1:
            pips = {{0, 0}};
            break;
        case 2:
            pips = {{-1, -1}, {1, 1}};
            break;
        case 3:
            pips = {{-1, -1}, {0, 0}, {1, 1}};
            break;
        case 4:
            pips = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
            break;
        case 5:
            pips = {{-1, -1}, {1, -1}, {0, 0}, {-1, 1}, {1, 1}};
            break;
        default:
            pips = {{-1, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {1, 1}};
            break;
    }
    const Color pip = value == 1 ? Hex(0xEB5757) : palette.ink;
    const float r = value == 1 ? s * 0.11f : s * 0.085f;
    for (auto [i, j] : pips) {
        const float px = cx + float(i) * g, py = cy + float(j) * g;
        c.Fill(Canvas::Circle(px, py, r), {px - r, py - r, px + r, py + r}, pip);
    }
}

void DiceArt::RankBadge(Canvas& c, int rank) {
    struct Metal {
        std::uint32_t face, rim, ribbon;
    };
    // Entries follow the rank, first to third.
    constexpr std::array<Metal, 3> metals{
        {{0xF2C94C, 0xC99A1E, 0xEB5757}, {0xD5DCE4, 0x98A4B3, 0x2F80ED}, {0xE0A06A, 0xA8653A, 0x27AE60}}};
    // Ranks outside 1 to 3 take the nearest metal, which also keeps the index within the array.
    const Metal m = metals[std::size_t(std::clamp(rank, 1, 3) - 1)];
    const float s = float(std::min(c.Width(), c.Height()));
    // The medal is raised a little to make room for the ribbon tails below it.
    const float cx = float(c.Width()) * 0.5f, cy = float(c.Height()) * 0.5f - s * 0.06f;
    const Box all{0, 0, float(c.Width()), float(c.Height())};
    const float r = s * 0.33f;
    // Two ribbon tails behind the medal.
    for (float side : {-1.f, 1.f}) {
        // The sign of side mirrors the tail to the left or right. Its fourth point is higher than
        // its neighbours and cuts the notch in the end.
        c.Fill(Canvas::Polygon({{cx + side * s * 0.05f, cy},
                                {cx + side * s * 0.27f, cy + s * 0.12f},
                                {cx + side * s * 0.3f, cy + s * 0.46f},
                                {cx + side * s * 0.2f, cy + s * 0.38f},
                                {cx + side * s * 0.1f, cy + s * 0.46f}}),
               all, Hex(m.ribbon));
    }
    // Painted after the tails, so the medal's shadow falls on them too.
    c.Shadow(Canvas::Circle(cx, cy + s * 0.025f, r), all, Color{0, 0, 0, 0.35f}, s * 0.04f);
    c.FillGradient(Canvas::Circle(cx, cy, r), {cx - r, cy - r, cx + r, cy + r}, Shade(Hex(m.face), 1.25f),
                   Hex(m.rim));
    // The inner disc runs from dark to light, against the outer one, so it looks sunken. It uses
    // the outer disc's box and therefore shows only the middle part of the gradient, from about
    // 13% to 87%.
    c.FillGradient(Canvas::Circle(cx, cy, r * 0.74f), {cx - r, cy - r, cx + r, cy + r}, Hex(m.rim),
                   Shade(Hex(m.face), 1.15f));
    // A bright ring covers the seam between the two gradients.
    c.Fill(Canvas::Ring(cx, cy, r * 0.74f, s * 0.02f), all, Shade(Hex(m.face), 1.4f));
}

}  // namespace rt::render
