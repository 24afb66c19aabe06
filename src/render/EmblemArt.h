#pragma once
// Country flags made from the code (bands and colours chosen by it, the code printed on it) and
// the built-in profile pictures.
#include <string>

#include "render/Canvas.h"
#include "render/Palette.h"

namespace rt::render {

struct EmblemArt {
    // Returns where the code label goes.
    static Box Flag(Canvas& c, const std::string& code);
    static void Avatar(Canvas& c, int number);
};

}  // namespace rt::render
