#pragma once
// The countries' flags as their simple designs: bands, crosses, discs, stars, crescents, a maple
// leaf, the Union flag in a canton: the main colours and layout, drawn by the game's own painter.
#include <string>

#include "render/Canvas.h"

namespace rt::render {

struct FlagArt {
    // Whether the code has a design of its own.
    static bool Has(const std::string& code);
    // Paints the code's flag inside `clip`; false (nothing painted) for a code without a design.
    static bool Paint(Canvas& c, const Distance& clip, const std::string& code);
};

}  // namespace rt::render
