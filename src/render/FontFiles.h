#pragma once
// Where the text fonts are: Debian's DejaVu Sans and Nanum Gothic packages on Linux, the copies
// shipped beside the game (assets/fonts) on Windows.
#include <string>
#include <vector>

namespace rt::render {

struct FontFiles {
    static std::string Main();
    static std::vector<std::string> Fallbacks();
};

}  // namespace rt::render
