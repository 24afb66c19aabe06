// dorvani-icon FOLDER [SIZE...]: writes the game's icon as FOLDER/SIZExSIZE/apps/dorvani.png for
// each size (the hicolor theme's layout), painted afresh at each size. The packages call it at
// build time, so the icon is made by the project's own art code.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "render/AppIcon.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: dorvani-icon FOLDER [SIZE...]\n");
        return 2;
    }
    const std::filesystem::path root = argv[1];
    std::vector<int> sizes;
    for (int k = 2; k < argc; ++k) {
        const int size = std::atoi(argv[k]);
        if (size < 8 || size > 1024) {
            std::fprintf(stderr, "dorvani-icon: size %s is not between 8 and 1024\n", argv[k]);
            return 2;
        }
        sizes.push_back(size);
    }
    if (sizes.empty()) sizes = {16, 24, 32, 48, 64, 128, 256, 512};

    const auto palette = rt::render::Palette::Default();
    for (const int size : sizes) {
        rt::render::Canvas canvas(size, size);
        rt::render::AppIcon::Paint(canvas, palette);
        auto pixels = canvas.Pixels();
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), size, size, 32, size * 4,
                                                                  SDL_PIXELFORMAT_ARGB8888);
        const std::string label = std::to_string(size) + "x" + std::to_string(size);
        const auto folder = root / label / "apps";
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        const auto file = folder / "dorvani.png";
        if (!surface || ec || IMG_SavePNG(surface, file.c_str()) != 0) {
            std::fprintf(stderr, "dorvani-icon: %s could not be written: %s\n", file.c_str(),
                         ec ? ec.message().c_str() : SDL_GetError());
            if (surface) SDL_FreeSurface(surface);
            return 1;
        }
        SDL_FreeSurface(surface);
    }
    return 0;
}
