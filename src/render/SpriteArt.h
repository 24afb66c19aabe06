#pragma once
// Paints the drawing for a sprite name at a pixel size. The renderer caches the result as a
// texture; tests read the canvas directly.
#include <string>

#include "render/Canvas.h"
#include "render/Palette.h"
#include "render/SpriteName.h"

namespace rt::render {

struct Art {
    Canvas canvas{1, 1};
    // Text to print on the drawing (a flag's country code), centred in labelBox, in labelColor.
    std::string label;
    Box labelBox;
    Color labelColor{1, 1, 1, 1};
    // Screens' shapes (panels, cards, buttons) get a soft shadow under them, drawn by the
    // renderer outside the sprite's own rectangle: the corner radius of that shadow, in pixels.
    float shadowRadius = -1;  // none when negative
};

class SpriteArt {
public:
    // pixelsPerUnit: window pixels per design unit, so corner radii and lines keep their design size.
    static Art Paint(const SpriteRef& ref, int width, int height, float pixelsPerUnit,
                     const Palette& palette);
    // A blurred dark rounded rectangle of (width - 2 margin) x (height - 2 margin), centred.
    static Canvas Shadow(int width, int height, float margin, float radius);
    // The screen background: deep navy darkening towards the edges.
    static Canvas Background(int width, int height, const Palette& palette);
};

}  // namespace rt::render
