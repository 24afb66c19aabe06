#pragma once
// Pointer, text and back-key input for one Runtime. The window (or a test) feeds events at any
// time; they are queued and routed at the start of the next Step, before Update:
// - a press goes to the topmost pointer target (Button, InputField, ScrollView, or any
//   PointerHandler) whose screen rect holds the point: highest panel depth first, then widget
//   depth, then later in tree order (what is drawn on top). Inactive objects, disabled handlers
//   and points outside an enclosing ScrollView's clip are skipped;
// - a release over the pressed target clicks it; dragging a target inside a scroll view past a
//   small distance scrolls it instead and cancels the click;
// - a tap on an InputField focuses it, a press anywhere else drops the focus; typed text goes
//   to the focused field;
// - the pointer wheel scrolls the scroll view under the pointer, easing there over a few frames;
// - the back key (Escape on desktop) is reported by BackKeyDown() for that one frame;
// - Enter goes to the focused field; without one it clicks the default button that a tap at its
//   centre would reach (a popup's main action), and without that it is a key like the others;
// - keys (Space, Enter, Tab, arrows, digits) are reported by KeyDown() for that one frame.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/Vector.h"
#include "runtime/WeakRef.h"

namespace rt {

class Runtime;
class PointerHandler;
class InputField;
class GameObject;

enum class Key : std::uint8_t {
    Space,
    Enter,
    Tab,
    BackTab,  // Shift+Tab
    Left,
    Right,
    Up,
    Down,
    Digit1,
    Digit2,
    Digit3,
    Digit4,
    Digit5,
    Digit6,
    Digit7,
    Digit8,
    Digit9,
    Count
};

class Input {
public:
    explicit Input(Runtime& runtime) : m_runtime(runtime) {}

    // Positions are screen design units: (0, 0) top-left, (720, 1280) bottom-right.
    void PointerDown(float x, float y);
    void PointerMove(float x, float y);
    void PointerUp(float x, float y);
    void Click(float x, float y);  // down and up at one point
    void TypeText(std::string_view utf8);
    void Backspace();  // removes the last character (a whole UTF-8 sequence)
    void Submit();     // Enter: the focused field's submit callback
    void BackKey();
    void PressKey(Key key);
    // The wheel at a point: `dy` design units towards the content's end (negative: its start).
    void Scroll(float x, float y, float dy);  // Enter: as Submit

    // The key went down in the current frame (of the current runtime), and was not used by a
    // field or a default button.
    static bool KeyDown(Key key);
    bool KeyDownThisFrame(Key key) const {
        return key < Key::Count && (m_keysDown & (1u << unsigned(key))) != 0;
    }

    // The back key went down in the current frame (of the current runtime).
    static bool BackKeyDown();
    bool BackKeyDownThisFrame() const { return m_backDown; }
    Vec2 PointerPosition() const { return m_pointer; }
    bool PointerHeld() const { return m_held; }
    PointerHandler* Pressed() const;
    InputField* Focused() const;
    void SetFocus(InputField* field);

    // The topmost pointer target at a screen point, or null.
    PointerHandler* HitTest(float x, float y) const;

    bool HasQueued() const { return !m_queue.empty(); }
    // Runtime: routes the queued events; once per frame.
    void ProcessFrame();

private:
    struct Event {
        enum class Kind : std::uint8_t { Down, Move, Up, Text, Backspace, Submit, Back, Key, Scroll } kind;
        Vec2 at;
        std::string text;
        Key key = Key::Count;
        float amount = 0;
    };
    void HandleEnter();
    void HandleDown(Vec2 at);
    void HandleMove(Vec2 at);
    void HandleUp(Vec2 at);
    void HandleScroll(Vec2 at, float dy);

    Runtime& m_runtime;
    std::vector<Event> m_queue;
    Vec2 m_pointer;
    Vec2 m_pressAt;
    bool m_held = false;
    bool m_dragging = false;
    bool m_backDown = false;
    std::uint32_t m_keysDown = 0;       // bit per Key
    WeakRef<PointerHandler> m_pressed;  // weak: a target destroyed while held is never touched
    WeakRef<InputField> m_focused;
};

}  // namespace rt
