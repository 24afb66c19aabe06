#pragma once
// What the widget tree hands to a window each frame: a flat list of draw commands in design
// units (720 x 1280, y down), already in depth order. A headless runtime has no renderer.
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/IHttpClient.h"

namespace rt {

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color&) const = default;
};

struct Rect {
    float x = 0, y = 0, w = 0, h = 0;
    bool Contains(float px, float py) const { return px >= x && py >= y && px < x + w && py < y + h; }
    bool operator==(const Rect&) const = default;
};

enum class TextAlign { Left, Center, Right };

struct DrawCommand {
    enum class Kind { Sprite, Text, Texture, PushClip, PopClip };
    Kind kind = Kind::Sprite;
    Rect rect;           // in design units, after transforms
    float rotation = 0;  // degrees about the rect's centre
    Color tint;
    std::string name;  // sprite name, or the text
    int fontSize = 28;
    TextAlign align = TextAlign::Center;
    bool wrap = true;                  // Text: wraps at the rect's width; else one line, as given
    const Picture* picture = nullptr;  // Texture: owned by the widget, valid for this frame
};

class IRenderer {
public:
    virtual ~IRenderer() = default;
    virtual void Draw(const std::vector<DrawCommand>& commands) = 0;
    // The width of one line of text in design units at a design font size; below 0 when this
    // renderer cannot tell (then an estimate is used).
    virtual float TextWidth(const std::string& text, int fontSize) {
        (void)text;
        (void)fontSize;
        return -1;
    }
};

}  // namespace rt
