#pragma once
// The game's icon for desktops and package menus: a navy tile with four seat-coloured corners
// round a die. Painted at each size rather than scaled, so the small sizes stay crisp.
#include "render/Canvas.h"
#include "render/Palette.h"

namespace rt::render {

struct AppIcon {
    // Fills the whole canvas (square sizes; others are centred on their shorter side).
    static void Paint(Canvas& c, const Palette& palette);
};

}  // namespace rt::render
