#include "render/AppIcon.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "render/DiceArt.h"

namespace rt::render {

void AppIcon::Paint(Canvas& c, const Palette& palette) {
    const float s = float(std::min(c.Width(), c.Height()));
    const float ox = (float(c.Width()) - s) * 0.5f, oy = (float(c.Height()) - s) * 0.5f;
    const Box all{0, 0, float(c.Width()), float(c.Height())};
    // Below 32 pixels a shadow is only a smudge.
    const bool small = s < 32.f;
    const float inset = small ? 0.f : s * 0.04f;
    const float tile = s - 2 * inset, radius = tile * 0.22f;
    const auto body = Canvas::RoundRect(ox + inset, oy + inset, tile, tile, radius);
    if (!small)
        c.Shadow(Canvas::RoundRect(ox + inset, oy + inset + s * 0.015f, tile, tile, radius), all,
                 Color{0, 0, 0, 0.35f}, s * 0.02f);
    c.Fill(body, all, palette.background);

    // Four yards in the corners, each a seat's colour, with its token as a light disc.
    const float yard = tile * 0.36f, gap = tile * 0.08f;
    const std::array<Vec2, 4> corners = {Vec2{ox + inset + gap, oy + inset + gap},
                                         Vec2{ox + inset + tile - gap - yard, oy + inset + gap},
                                         Vec2{ox + inset + tile - gap - yard, oy + inset + tile - gap - yard},
                                         Vec2{ox + inset + gap, oy + inset + tile - gap - yard}};
    for (int k = 0; k < 4; ++k) {
        const SeatColors& seat = palette.Seat(k);
        const Vec2 at = corners[std::size_t(k)];
        c.Fill(Canvas::RoundRect(at.x, at.y, yard, yard, yard * 0.28f), all, seat.main);
        c.Fill(Canvas::Circle(at.x + yard * 0.5f, at.y + yard * 0.5f, yard * 0.24f), all, seat.light);
    }

    // The die in the middle, over the corners' inner edges.
    const int die = std::max(4, int(tile * 0.46f));
    Canvas face(die, die);
    DiceArt::Face(face, 5, palette);
    std::vector<std::uint8_t> rgba;
    rgba.reserve(std::size_t(die) * std::size_t(die) * 4);
    for (const std::uint32_t p : face.Pixels())
        for (const int shift : {16, 8, 0, 24}) rgba.push_back(std::uint8_t((p >> shift) & 0xFF));
    c.BlendRgba(int(ox + (s - float(die)) * 0.5f), int(oy + (s - float(die)) * 0.5f), die, die, rgba.data(),
                die * 4, Color{1, 1, 1, 1});
}

}  // namespace rt::render
