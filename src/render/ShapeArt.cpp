#include "render/ShapeArt.h"

#include <algorithm>
#include <cmath>

namespace rt::render {

namespace {

constexpr Color White{1, 1, 1, 1};

// A point inside a shape has a negative distance, so the larger of the two is negative only where
// the shapes overlap. Both functions are moved into the result, which therefore does not depend on
// the arguments' lifetime.
Distance Intersect(Distance a, Distance b) {
    return [a = std::move(a), b = std::move(b)](float x, float y) { return std::max(a(x, y), b(x, y)); };
}

void Coin(Canvas& c, float cx, float cy, float s, Box all) {
    const float r = s * 0.44f;
    // Sits 0.03s lower than the face painted next, so only a dark rim stays visible under the
    // coin.
    c.Fill(Canvas::Circle(cx, cy + s * 0.03f, r), all, Hex(0xB7791F));
    c.FillGradient(Canvas::Circle(cx, cy, r), {cx - r, cy - r, cx + r, cy + r}, Hex(0xFFE38A), Hex(0xF2B33D));
    c.Fill(Canvas::Ring(cx, cy, r * 0.76f, s * 0.05f), all, Hex(0xD99A22));
    c.Fill(Canvas::Star(cx, cy, r * 0.45f, r * 0.2f, 5), all, Hex(0xD99A22));
}

void Crystal(Canvas& c, float cx, float cy, float s, Box all) {
    const float r = s * 0.44f;
    const Vec2 top{cx, cy - r}, left{cx - r * 0.85f, cy - r * 0.25f}, right{cx + r * 0.85f, cy - r * 0.25f},
        bottom{cx, cy + r};
    c.FillGradient(Canvas::Polygon({top, right, bottom, left}), all, Hex(0x9FE8FF), Hex(0x8E44E0));
    // The two translucent facets share the edge at cy - 0.25r, level with the left and right
    // corners; the upper one is whiter, which gives the stone its cut look.
    c.Fill(Canvas::Polygon({top, {cx + r * 0.3f, cy - r * 0.25f}, {cx - r * 0.3f, cy - r * 0.25f}}), all,
           Color{1, 1, 1, 0.45f});
    c.Fill(Canvas::Polygon({{cx - r * 0.3f, cy - r * 0.25f}, {cx + r * 0.3f, cy - r * 0.25f}, bottom}), all,
           Color{1, 1, 1, 0.18f});
}

void Wheel(Canvas& c, float cx, float cy, float s, Box all) {
    const float r = s * 0.44f;
    const std::uint32_t colours[] = {0xEB5757, 0xF2C94C, 0x27AE60, 0x2F80ED,
                                     0x9B51E0, 0xF2994A, 0x56CCF2, 0xF2C94C};
    for (int i = 0; i < 8; ++i) {
        // 0.785398 is an eighth of a turn in radians, so the eight wedges close the circle. Each
        // is the centre plus seven rim points 7.5 degrees apart.
        const float a0 = float(i) * 0.785398f, a1 = a0 + 0.785398f;
        std::vector<Vec2> wedge{{cx, cy}};
        for (int k = 0; k <= 6; ++k) {
            const float a = a0 + (a1 - a0) * float(k) / 6.f;
            wedge.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
        }
        c.Fill(Intersect(Canvas::Polygon(wedge), Canvas::Circle(cx, cy, r)), all, Hex(colours[i]));
    }
    // The rim and hub come after the wedges to cover their outer ends and the point where they
    // meet.
    c.Fill(Canvas::Ring(cx, cy, r, s * 0.05f), all, White);
    c.Fill(Canvas::Circle(cx, cy, r * 0.16f), all, White);
}

void Trophy(Canvas& c, float cx, float cy, float s, Box all) {
    const Color gold = Hex(0xF2C94C), deep = Hex(0xC99A1E);
    c.Fill(Canvas::Ring(cx - s * 0.25f, cy - s * 0.12f, s * 0.12f, s * 0.05f), all, deep);
    c.Fill(Canvas::Ring(cx + s * 0.25f, cy - s * 0.12f, s * 0.12f, s * 0.05f), all, deep);
    // The rectangle cuts the circle flat at the cup's mouth. With s = 100 and cy = 50 the circle
    // spans y -2 to 58 and the rectangle 10 to 58, so the top 12 pixels go. The handles are
    // painted before this so that the cup hides their inner parts.
    c.FillGradient(Intersect(Canvas::Circle(cx, cy - s * 0.22f, s * 0.3f),
                             Canvas::RoundRect(cx - s, cy - s * 0.4f, s * 2, s * 0.48f, 0)),
                   all, Shade(gold, 1.3f), gold);
    c.Fill(Canvas::RoundRect(cx - s * 0.05f, cy + s * 0.05f, s * 0.1f, s * 0.2f, 0), all, deep);
    c.Fill(Canvas::RoundRect(cx - s * 0.2f, cy + s * 0.25f, s * 0.4f, s * 0.12f, s * 0.03f), all, deep);
}

void Gift(Canvas& c, float cx, float cy, float s, Box all) {
    c.Fill(Canvas::RoundRect(cx - s * 0.36f, cy - s * 0.1f, s * 0.72f, s * 0.48f, s * 0.05f), all,
           Hex(0xEB5757));
    c.Fill(Canvas::RoundRect(cx - s * 0.42f, cy - s * 0.24f, s * 0.84f, s * 0.16f, s * 0.04f), all,
           Hex(0xF26B6B));
    // The ribbon runs from the lid's top to the box's bottom (0.62s), so it has to follow both.
    c.Fill(Canvas::RoundRect(cx - s * 0.06f, cy - s * 0.24f, s * 0.12f, s * 0.62f, 0), all, Hex(0xF2C94C));
    c.Fill(Canvas::Ring(cx - s * 0.11f, cy - s * 0.32f, s * 0.08f, s * 0.05f), all, Hex(0xF2C94C));
    c.Fill(Canvas::Ring(cx + s * 0.11f, cy - s * 0.32f, s * 0.08f, s * 0.05f), all, Hex(0xF2C94C));
}

void Video(Canvas& c, float cx, float cy, float s, Box all) {
    c.Fill(Canvas::RoundRect(cx - s * 0.42f, cy - s * 0.3f, s * 0.84f, s * 0.6f, s * 0.12f), all,
           Hex(0xEB5757));
    c.Fill(Canvas::RegularPolygon(cx + s * 0.03f, cy, s * 0.18f, 3, 0.f), all, White);
}

// Two beamed eighth notes, white (the music switch sits on a coloured button).
void Music(Canvas& c, float cx, float cy, float s, Box all) {
    const float r = s * 0.13f, stem = s * 0.07f;
    const Vec2 left{cx - s * 0.2f, cy + s * 0.26f}, right{cx + s * 0.2f, cy + s * 0.18f};
    const float lx = left.x + r - stem * 0.5f, rx = right.x + r - stem * 0.5f;
    c.Fill(
        Canvas::Union(Canvas::Union(Canvas::Circle(left.x, left.y, r), Canvas::Circle(right.x, right.y, r)),
                      Canvas::Union(Canvas::Segment({lx, left.y}, {lx, cy - s * 0.26f}, stem),
                                    Canvas::Segment({rx, right.y}, {rx, cy - s * 0.34f}, stem))),
        all, White);
    c.Fill(Canvas::Polygon({{lx - stem * 0.5f, cy - s * 0.24f},
                            {rx + stem * 0.5f, cy - s * 0.34f},
                            {rx + stem * 0.5f, cy - s * 0.2f},
                            {lx - stem * 0.5f, cy - s * 0.1f}}),
           all, White);
}

// A loudspeaker with two sound waves, white.
void Sound(Canvas& c, float cx, float cy, float s, Box all) {
    const float x0 = cx - s * 0.4f;
    c.Fill(Canvas::Union(Canvas::RoundRect(x0, cy - s * 0.12f, s * 0.16f, s * 0.24f, s * 0.03f),
                         Canvas::Polygon({{x0 + s * 0.14f, cy - s * 0.12f},
                                          {x0 + s * 0.36f, cy - s * 0.32f},
                                          {x0 + s * 0.36f, cy + s * 0.32f},
                                          {x0 + s * 0.14f, cy + s * 0.12f}})),
           all, White);
    const float ox = x0 + s * 0.36f;
    const Distance wedge = Canvas::Polygon({{ox, cy}, {ox + s, cy - s * 0.8f}, {ox + s, cy + s * 0.8f}});
    for (const float r : {s * 0.16f, s * 0.32f})
        c.Fill(Intersect(Canvas::Ring(ox, cy, r, s * 0.07f), wedge), all, White);
}

// Two people side by side, the nearer one in front: buddies.
void Buddies(Canvas& c, float cx, float cy, float s, Box all) {
    const auto person = [&](float x, float y, float k, Color colour) {
        const Distance body = Intersect(Canvas::Circle(x, y + s * 0.5f * k, s * 0.3f * k),
                                        Canvas::RoundRect(x - s, y - s, s * 2, s * (1 + 0.48f * k), 0));
        const Distance head = Canvas::Circle(x, y, s * 0.15f * k);
        // A navy edge parts the nearer one from the one behind.
        c.Fill(Canvas::Union(
                   Canvas::Circle(x, y, s * 0.15f * k + s * 0.04f),
                   Intersect(Canvas::Circle(x, y + s * 0.5f * k, s * 0.3f * k + s * 0.04f),
                             Canvas::RoundRect(x - s, y - s, s * 2, s * (1 + 0.48f * k) + s * 0.04f, 0))),
               all, Hex(0x1B2A49));
        c.Fill(Canvas::Union(head, body), all, colour);
    };
    person(cx + s * 0.16f, cy - s * 0.2f, 0.85f, Hex(0x2F80ED));
    person(cx - s * 0.12f, cy - s * 0.1f, 1.f, Hex(0x27AE60));
}

}  // namespace

// The radius is 14 design units but at most half the shorter side: at 2 pixels per unit a 100x40
// canvas gets 20 rather than 28, and its ends become half circles.
void ShapeArt::Plain(Canvas& c, float pixelsPerUnit) {
    const float w = float(c.Width()), h = float(c.Height());
    c.Fill(Canvas::RoundRect(0, 0, w, h, std::min(14.f * pixelsPerUnit, std::min(w, h) * 0.5f)), {0, 0, w, h},
           White);
}

float ShapeArt::Shape(Canvas& c, const std::string& shape, float ppu) {
    const float w = float(c.Width()), h = float(c.Height());
    const float s = std::min(w, h), cx = w * 0.5f, cy = h * 0.5f;
    const Box all{0, 0, w, h};
    const float line = std::max(1.5f, s * 0.12f);
    if (shape == "Panel" || shape == "Card" || shape == "HomePanel" || shape == "Panel_BG" ||
        shape == "StartPanel") {
        const float r = std::min(24.f * ppu, s * 0.5f);
        if (shape == "Card")
            c.FillGradient(Canvas::RoundRect(0, 0, w, h, r), all, White, Color{0.94f, 0.94f, 0.95f, 1});
        else
            c.Fill(Canvas::RoundRect(0, 0, w, h, r), all, White);
        return shape == "Panel" || shape == "Card" ? r : -1.f;
    }
    if (shape == "Button") {
        const float r = std::min(20.f * ppu, s * 0.5f);
        const float lip = std::max(1.f, 5.f * ppu);
        c.Fill(Canvas::RoundRect(0, 0, w, h, r), all, Color{0.78f, 0.78f, 0.8f, 1});
        c.FillGradient(Canvas::RoundRect(0, 0, w, h - lip, r), all, White, Color{0.9f, 0.9f, 0.92f, 1});
        c.Fill(Canvas::Subtract(Canvas::RoundRect(r * 0.5f, lip * 0.5f, w - r, h * 0.4f, r * 0.8f),
                                Canvas::RoundRect(r * 0.5f, lip * 0.5f + std::max(1.f, 2.f * ppu), w - r,
                                                  h * 0.4f, r * 0.8f)),
               all, Color{1, 1, 1, 0.5f});
        return r;
    }
    if (shape == "Pill" || shape == "Bar" || shape == "PlayerNameBG" || shape == "bar_bg" ||
        shape == "bar_fg") {
        c.Fill(Canvas::RoundRect(0, 0, w, h, s * 0.5f), all, White);
        return -1.f;
    }
    if (shape == "Panel_Inner" || shape == "StartPanelBG" || shape == "Block" || shape == "Block_BG") {
        c.Fill(Canvas::RoundRect(0, 0, w, h, std::min(10.f * ppu, s * 0.5f)), all, White);
        return -1.f;
    }
    if (shape == "Rect" || shape == "Dim") {
        c.Fill(Canvas::RoundRect(-2, -2, w + 4, h + 4, 0), all, White);
        return -1.f;
    }
    if (shape == "Circle" || shape == "StartPointBG1") {
        c.Fill(Canvas::Circle(cx, cy, s * 0.5f), all, White);
        return -1.f;
    }
    if (shape == "SelectRing") {
        // White with a navy edge on both sides: it reads on every seat colour and on the card,
        // and is none of the seat colours.
        const float r = s * 0.5f - line * 0.8f;
        c.Fill(Canvas::Ring(cx, cy, r, line * 1.6f), all, Hex(0x1B2A49));
        c.Fill(Canvas::Ring(cx, cy, r, line * 0.8f), all, White);
        return -1.f;
    }
    if (shape == "Ring" || shape == "StartPointBG2") {
        c.Fill(Canvas::Ring(cx, cy, s * 0.5f - line * 0.5f, line), all, White);
        return -1.f;
    }
    if (shape == "Shadow") {
        c.Shadow(Canvas::RoundRect(w * 0.2f, h * 0.2f, w * 0.6f, h * 0.6f, s * 0.3f), all, White, s * 0.2f);
        return -1.f;
    }
    if (shape == "Vignette") {
        c.Shadow(
            Canvas::Subtract(Canvas::RoundRect(-w, -h, w * 3, h * 3, 0),
                             Canvas::RoundRect(s * 0.1f, s * 0.1f, w - s * 0.2f, h - s * 0.2f, s * 0.3f)),
            all, White, s * 0.25f);
        return -1.f;
    }
    if (shape == "Spinner") {
        // Three quarters of a ring with round ends; spun by a rotation effect.
        const float r = s * 0.5f - line * 0.6f;
        std::vector<Vec2> gap{{cx, cy}, {cx + s, cy - s * 0.05f}, {cx + s, cy - s}, {cx + s * 0.05f, cy - s}};
        c.Fill(Canvas::Union(Canvas::Subtract(Canvas::Ring(cx, cy, r, line), Canvas::Polygon(gap)),
                             Canvas::Union(Canvas::Circle(cx + r, cy, line * 0.5f),
                                           Canvas::Circle(cx, cy - r, line * 0.5f))),
               all, White);
        return -1.f;
    }
    if (shape == "TitleBar") {
        // Rounded at the top only, to sit on a card's upper edge.
        const float r = std::min(24.f * ppu, s * 0.5f);
        c.Fill(
            Canvas::Union(Canvas::RoundRect(0, 0, w, h, r), Canvas::RoundRect(0, h * 0.5f, w, h * 0.5f, 0)),
            all, White);
        return -1.f;
    }
    if (shape == "Star") {
        c.Fill(Canvas::Star(cx, cy + s * 0.04f, s * 0.5f, s * 0.22f, 5), all, White);
        return -1.f;
    }
    if (shape == "Triangle" || shape == "TriangleBG") {
        c.Fill(Canvas::RegularPolygon(cx, cy + s * 0.1f, s * 0.55f, 3), all, White);
        return -1.f;
    }
    if (shape == "Arrow") {
        c.Fill(Canvas::Union(
                   Canvas::Polygon(
                       {{w - s * 0.05f, cy}, {w - s * 0.5f, cy - s * 0.42f}, {w - s * 0.5f, cy + s * 0.42f}}),
                   Canvas::RoundRect(s * 0.05f, cy - s * 0.15f, w - s * 0.5f, s * 0.3f, s * 0.05f)),
               all, White);
        return -1.f;
    }
    if (shape == "Check") {
        c.Fill(Canvas::Union(
                   Canvas::Segment({cx - s * 0.32f, cy}, {cx - s * 0.08f, cy + s * 0.26f}, line * 1.4f),
                   Canvas::Segment({cx - s * 0.08f, cy + s * 0.26f}, {cx + s * 0.34f, cy - s * 0.26f},
                                   line * 1.4f)),
               all, White);
        return -1.f;
    }
    if (shape == "Close" || shape == "Escape") {
        const float k = s * 0.3f;
        c.Fill(Canvas::Union(Canvas::Segment({cx - k, cy - k}, {cx + k, cy + k}, line * 1.3f),
                             Canvas::Segment({cx - k, cy + k}, {cx + k, cy - k}, line * 1.3f)),
               all, White);
        return -1.f;
    }
    if (shape == "Back") {
        c.Fill(Canvas::Union(
                   Canvas::Segment({cx + s * 0.12f, cy - s * 0.3f}, {cx - s * 0.18f, cy}, line * 1.3f),
                   Canvas::Segment({cx - s * 0.18f, cy}, {cx + s * 0.12f, cy + s * 0.3f}, line * 1.3f)),
               all, White);
        return -1.f;
    }
    if (shape == "Plus" || shape == "Minus") {
        Distance d = Canvas::Segment({cx - s * 0.32f, cy}, {cx + s * 0.32f, cy}, line * 1.3f);
        if (shape == "Plus")
            d = Canvas::Union(d, Canvas::Segment({cx, cy - s * 0.32f}, {cx, cy + s * 0.32f}, line * 1.3f));
        c.Fill(d, all, White);
        return -1.f;
    }
    if (shape == "Gear") {
        c.Fill(Canvas::Subtract(Canvas::Union(Canvas::Star(cx, cy, s * 0.48f, s * 0.36f, 8, -90.f),
                                              Canvas::Circle(cx, cy, s * 0.38f)),
                                Canvas::Circle(cx, cy, s * 0.15f)),
               all, White);
        return -1.f;
    }
    if (shape == "Coin") {
        Coin(c, cx, cy, s, all);
        return -1.f;
    }
    if (shape == "Crystal") {
        Crystal(c, cx, cy, s, all);
        return -1.f;
    }
    if (shape == "Spin") {
        Wheel(c, cx, cy, s, all);
        return -1.f;
    }
    if (shape == "Trophy") {
        Trophy(c, cx, cy, s, all);
        return -1.f;
    }
    if (shape == "Gift") {
        Gift(c, cx, cy, s, all);
        return -1.f;
    }
    if (shape == "Video") {
        Video(c, cx, cy, s, all);
        return -1.f;
    }
    if (shape == "Music") {
        Music(c, cx, cy, s, all);
        return -1.f;
    }
    if (shape == "Sound") {
        Sound(c, cx, cy, s, all);
        return -1.f;
    }
    if (shape == "Buddies") {
        Buddies(c, cx, cy, s, all);
        return -1.f;
    }
    Plain(c, ppu);
    return -1.f;
}

}  // namespace rt::render
