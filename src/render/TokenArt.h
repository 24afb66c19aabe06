#pragma once
// Tokens: a glossy disc in the seat colour with a white shape mark per colour set (circle,
// triangle, square, diamond, star, hexagon), so seats differ by more than colour; and the plate
// the token stands on.
#include <string>

#include "render/Canvas.h"
#include "render/Palette.h"

namespace rt::render {

struct TokenArt {
    static void Token(Canvas& c, int colourSet, const Palette& palette);
    static void Background(Canvas& c, int colourSet, const Palette& palette);
};

}  // namespace rt::render
