#pragma once
// Country flags (the country's own design; for a code without one, bands and colours chosen by
// the code with the code printed on it) and the built-in profile pictures.
#include <string>

#include "render/Canvas.h"
#include "render/Palette.h"

namespace rt::render {

struct EmblemArt {
    // Returns where the code label goes: an empty box for a flag drawn with its own design.
    static Box Flag(Canvas& c, const std::string& code);
    static void Avatar(Canvas& c, int number);
};

}  // namespace rt::render
