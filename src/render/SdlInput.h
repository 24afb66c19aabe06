#pragma once
// Window events into the runtime's input: the left mouse button (and touches, which SDL reports
// as the mouse) press, move and release at design coordinates; Escape is the back key; typed text,
// Backspace and Enter go to the focused field; Ctrl+V pastes. Enter, Space, Tab (Shift+Tab), the
// arrows and the digits 1 to 9 are keys of the runtime's input (outside a field, for Space and digits).
#include <SDL.h>

#include "render/DesignViewport.h"

namespace rt {
class Input;
}

namespace rt::render {

class SdlInput {
public:
    // Feeds one event; returns false when the window asks to close.
    static bool Handle(const SDL_Event& event, Input& input, const DesignViewport& viewport);
    // Text input (and the on-screen keyboard where there is one) only while a field has focus.
    static void FollowFocus(const Input& input);
};

}  // namespace rt::render
