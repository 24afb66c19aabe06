#pragma once
// The board drawn from the shared topology: cream card, yards, track, home columns, goals; and
// single white cells for boards built from widgets.
#include <string>

#include "render/Canvas.h"
#include "render/Palette.h"

namespace rt::render {

struct BoardArt {
    static void Board(Canvas& c, int areas, int firstColourSet, const Palette& palette);
    static void Cell(Canvas& c, const std::string& type);
};

}  // namespace rt::render
