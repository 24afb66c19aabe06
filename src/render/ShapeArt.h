#pragma once
// White shapes for building screens (tinted when drawn), a few coloured icons, and the plain
// rounded rectangle every unknown name gets.
#include <string>

#include "render/Canvas.h"
#include "render/Palette.h"

namespace rt::render {

struct ShapeArt {
    // Returns the corner radius (pixels) when the shape casts a shadow, else -1.
    static float Shape(Canvas& c, const std::string& shape, float pixelsPerUnit);
    static void Plain(Canvas& c, float pixelsPerUnit);
};

}  // namespace rt::render
