/*
 * Passes text to and from SDL's clipboard, where a refusal is logged and missing text reads as
 * empty.
 */
#include "render/SdlClipboard.h"

#include <SDL.h>

#include "base/Log.h"

namespace rt::render {

bool SdlClipboard::SetText(const std::string& text) {
    if (SDL_SetClipboardText(text.c_str()) == 0) return true;
    base::Logger(base::Channels::RENDER)->warn("Clipboard refused the text: {}", SDL_GetError());
    return false;
}

std::string SdlClipboard::GetText() const {
    if (!SDL_HasClipboardText()) return {};
    char* text = SDL_GetClipboardText();
    if (!text) return {};
    std::string out(text);
    // SDL hands over its own allocation, so it is freed once copied.
    SDL_free(text);
    return out;
}

}  // namespace rt::render
