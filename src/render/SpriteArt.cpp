#include "render/SpriteArt.h"

#include <algorithm>
#include <cmath>

#include "render/BoardArt.h"
#include "render/DiceArt.h"
#include "render/EmblemArt.h"
#include "render/ShapeArt.h"
#include "render/TokenArt.h"

namespace rt::render {

Art SpriteArt::Paint(const SpriteRef& ref, int width, int height, float pixelsPerUnit,
                     const Palette& palette) {
    Art art;
    art.canvas = Canvas(width, height);
    Canvas& c = art.canvas;
    using F = SpriteRef::Family;
    switch (ref.family) {
        case F::Token:
            TokenArt::Token(c, ref.number - 1, palette);
            break;
        case F::TokenBackground:
            TokenArt::Background(c, ref.number - 1, palette);
            break;
        case F::Dice:
            DiceArt::Face(c, ref.number, palette);
            break;
        case F::RankBadge:
            DiceArt::RankBadge(c, ref.number);
            break;
        case F::Board:
            BoardArt::Board(c, ref.number, ref.colourSet, palette);
            break;
        case F::Cell:
            BoardArt::Cell(c, ref.shape);
            break;
        case F::Avatar:
            EmblemArt::Avatar(c, ref.number);
            break;
        case F::Flag:
            art.labelBox = EmblemArt::Flag(c, ref.code);
            if (art.labelBox.x1 > art.labelBox.x0) art.label = ref.code;
            break;
        case F::Shape:
            art.shadowRadius = ShapeArt::Shape(c, ref.shape, pixelsPerUnit);
            break;
        case F::Plain:
            ShapeArt::Plain(c, pixelsPerUnit);
            break;
    }
    return art;
}

Canvas SpriteArt::Shadow(int width, int height, float margin, float radius) {
    Canvas c(width, height);
    const float w = float(c.Width()), h = float(c.Height());
    // With margin 10, a 100 x 60 canvas holds an 80 x 40 rectangle. A margin of half a side or
    // more would leave nothing, so each side is kept at 1 pixel or more.
    c.Shadow(Canvas::RoundRect(margin, margin, std::max(1.f, w - 2 * margin), std::max(1.f, h - 2 * margin),
                               radius),
             {0, 0, w, h}, Color{0, 0, 0, 0.45f}, margin);
    return c;
}

Canvas SpriteArt::Background(int width, int height, const Palette& palette) {
    Canvas c(width, height);
    const float w = float(c.Width()), h = float(c.Height());
    const float cx = w * 0.5f, cy = h * 0.45f;
    // Distance from the centre, 45% down, to the bottom corners, which are the farthest points, so
    // d stays below 1.
    const float reach = std::hypot(w * 0.5f, h * 0.55f);
    const Color edge = Shade(palette.background, 0.55f);
    // Painted directly: one radial falloff, no shapes needed.
    for (int y = 0; y < c.Height(); ++y) {
        for (int x = 0; x < c.Width(); ++x) {
            const float d = std::hypot(float(x) + 0.5f - cx, float(y) + 0.5f - cy) / reach;
            // Flat up to d = 0.45, then rising: near a bottom corner t is about 0.92 and the mix
            // about 0.71.
            const float t = std::clamp((d - 0.45f) / 0.6f, 0.f, 1.f);
            const Color col = Mix(palette.background, edge, t * t * 0.85f);
            c.Set(x, y, col);
        }
    }
    return c;
}

}  // namespace rt::render
