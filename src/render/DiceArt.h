#pragma once
// Die faces with pips, and the gold, silver and bronze rank medals.
#include <string>

#include "render/Canvas.h"
#include "render/Palette.h"

namespace rt::render {

struct DiceArt {
    static void Face(Canvas& c, int value, const Palette& palette);
    static void RankBadge(Canvas& c, int rank);
};

}  // namespace rt::render
