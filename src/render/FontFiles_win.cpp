#include "render/FontFiles.h"
#include "runtime/services/DataDirectory.h"

namespace rt::render {

// The zip carries Debian's font files in assets/fonts; their paths as UTF-8 for SDL_ttf.
std::string FontFiles::Main() {
    return (PackagedAssetDirectory() / "fonts" / "DejaVuSans.ttf").string();
}

std::vector<std::string> FontFiles::Fallbacks() {
    return {(PackagedAssetDirectory() / "fonts" / "NanumGothic.ttf").string()};
}

}  // namespace rt::render
