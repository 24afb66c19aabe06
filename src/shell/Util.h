#pragma once
// Shared static helpers: the fast number conversions of the game tables and the colour cell.
// The scene-object helpers and platform flags of this class live beside it (UtilObjects.cpp).
#include <cstdint>
#include <string_view>

#include "runtime/IRenderer.h"

struct Util {
    // 0 for an empty text; otherwise every character but '-' counts as a digit
    // (value * 10 + code - '0'), any '-' makes the result negative, and overflow wraps.
    static std::int32_t FastParseInt(std::string_view text);

    // 0 for an empty text. Spaces are dropped; an optional leading '-', then digits with at most
    // one '.'; anything else gives NaN.
    static float FastParseFloat(std::string_view text);

    // "#" + cell + "FF" read as an HTML colour (#RGB, #RGBA, #RRGGBB, #RRGGBBAA); opaque white
    // for an empty cell or one that does not read.
    static rt::Color GetColor(std::string_view cell);

    // An HTML colour "#..." in one of the four hexadecimal forms; false leaves `out` alone.
    static bool TryParseHtmlColor(std::string_view text, rt::Color& out);
};
