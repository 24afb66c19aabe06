#include "render/SdlInput.h"

#include "runtime/Input.h"

namespace rt::render {

bool SdlInput::Handle(const SDL_Event& e, Input& input, const DesignViewport& viewport) {
    const auto at = [&viewport](int x, int y) { return viewport.ToDesign({float(x), float(y)}); };
    switch (e.type) {
        case SDL_QUIT:
            return false;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT) {
                const Vec2 p = at(e.button.x, e.button.y);
                input.PointerDown(p.x, p.y);
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT) {
                const Vec2 p = at(e.button.x, e.button.y);
                input.PointerUp(p.x, p.y);
            }
            break;
        case SDL_MOUSEMOTION: {
            const Vec2 p = at(e.motion.x, e.motion.y);
            input.PointerMove(p.x, p.y);
            break;
        }
        case SDL_TEXTINPUT:
            input.TypeText(e.text.text);
            break;
        case SDL_KEYDOWN:
            switch (e.key.keysym.sym) {
                case SDLK_ESCAPE:
                    if (!e.key.repeat) input.BackKey();
                    break;
                case SDLK_BACKSPACE:
                    input.Backspace();
                    break;
                case SDLK_RETURN:
                case SDLK_KP_ENTER:
                    input.Submit();
                    break;
                case SDLK_v:
                    if ((e.key.keysym.mod & KMOD_CTRL) && SDL_HasClipboardText()) {
                        if (char* text = SDL_GetClipboardText()) {
                            input.TypeText(text);
                            SDL_free(text);
                        }
                    }
                    break;
                default:
                    break;
            }
            break;
        default:
            break;
    }
    return true;
}

void SdlInput::FollowFocus(const Input& input) {
    const bool want = input.Focused() != nullptr;
    if (want && !SDL_IsTextInputActive()) SDL_StartTextInput();
    if (!want && SDL_IsTextInputActive()) SDL_StopTextInput();
}

}  // namespace rt::render
