/*
 * Translates SDL events into calls on the runtime's input, one event at a time, and keeps no state
 * of its own. Mouse positions pass through the viewport first, so the input sees design
 * coordinates whatever the window size. Typed characters arrive as text events and keys as key
 * events, and the focused field decides which of the two counts for Space and digits. FollowFocus
 * switches SDL's text events on and off to match that focus.
 */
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
        case SDL_MOUSEWHEEL: {
            // One notch moves about one list row; the wheel's up shows what lies above.
            const float notches =
                e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -float(e.wheel.y) : float(e.wheel.y);
            // The last pointer position, already in design coordinates, decides what is scrolled.
            const Vec2 p = input.PointerPosition();
            // The sign is turned round: one notch up gives -100, one notch down gives 100.
            input.Scroll(p.x, p.y, -notches * 100.f);
            break;
        }
        case SDL_TEXTINPUT:
            input.TypeText(e.text.text);
            break;
        case SDL_KEYDOWN:
            switch (e.key.keysym.sym) {
                case SDLK_ESCAPE:
                    // Repeats are ignored, so holding the key goes back one step only.
                    if (!e.key.repeat) input.BackKey();
                    break;
                case SDLK_BACKSPACE:
                    // Repeats count here, so holding the key goes on deleting.
                    input.Backspace();
                    break;
                case SDLK_RETURN:
                case SDLK_KP_ENTER:
                    if (!e.key.repeat) input.PressKey(Key::Enter);
                    break;
                case SDLK_SPACE:
                    // In a field a space is typed text, which comes as its own event.
                    if (!e.key.repeat && !input.Focused()) input.PressKey(Key::Space);
                    break;
                case SDLK_TAB:
                    input.PressKey((e.key.keysym.mod & KMOD_SHIFT) ? Key::BackTab : Key::Tab);
                    break;
                case SDLK_LEFT:
                    input.PressKey(Key::Left);
                    break;
                case SDLK_RIGHT:
                    input.PressKey(Key::Right);
                    break;
                case SDLK_UP:
                    input.PressKey(Key::Up);
                    break;
                case SDLK_DOWN:
                    input.PressKey(Key::Down);
                    break;
                case SDLK_v:
                    // The letter v itself is not typed from this event; without Ctrl nothing
                    // happens here.
                    if ((e.key.keysym.mod & KMOD_CTRL) && SDL_HasClipboardText()) {
                        if (char* text = SDL_GetClipboardText()) {
                            input.TypeText(text);
                            // SDL allocated this copy of the text, and it has to be given back
                            // after use.
                            SDL_free(text);
                        }
                    }
                    break;
                default: {
                    const SDL_Keycode k = e.key.keysym.sym;
                    int digit = 0;
                    // The key codes for 1 to 9 follow each other, on the main row and on the
                    // keypad: SDLK_4 gives 4 and then Digit1 + 3. This needs the Digit values of
                    // Key to be consecutive too. 0 leaves digit at 0 and is ignored.
                    if (k >= SDLK_1 && k <= SDLK_9) digit = int(k - SDLK_1) + 1;
                    if (k >= SDLK_KP_1 && k <= SDLK_KP_9) digit = int(k - SDLK_KP_1) + 1;
                    // Digits typed into a field stay text.
                    if (digit > 0 && !e.key.repeat && !input.Focused())
                        input.PressKey(Key(int(Key::Digit1) + digit - 1));
                    break;
                }
            }
            break;
        default:
            break;
    }
    return true;
}

void SdlInput::FollowFocus(const Input& input) {
    const bool want = input.Focused() != nullptr;
    // Asking SDL for its present state first means text input starts or stops only on a change, so
    // this can be called repeatedly.
    if (want && !SDL_IsTextInputActive()) SDL_StartTextInput();
    if (!want && SDL_IsTextInputActive()) SDL_StopTextInput();
}

}  // namespace rt::render
