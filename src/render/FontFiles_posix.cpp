#include "render/FontFiles.h"

namespace rt::render {

std::string FontFiles::Main() {
    return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

std::vector<std::string> FontFiles::Fallbacks() {
    return {"/usr/share/fonts/truetype/nanum/NanumGothic.ttf"};
}

}  // namespace rt::render
