/*
 * Queues raw pointer, key and text events, then replays them in order once per frame as presses,
 * clicks, drags, focus changes and one-frame key flags. A press stores its target, and the moves
 * and release that follow act on that stored target, with a drag flag choosing between scrolling
 * and clicking. The target and the focused field are weak references, so they are fetched again
 * for each event and may come back null.
 */
#include "runtime/Input.h"

#include <cmath>
#include <exception>

#include "base/Log.h"
#include "runtime/Button.h"
#include "runtime/InputField.h"
#include "runtime/PointerHandler.h"
#include "runtime/Runtime.h"
#include "runtime/ScrollView.h"
#include "runtime/WidgetDrawer.h"

namespace rt {
namespace {

// A press that moves further than this (design units) becomes a drag of its scroll view.
constexpr float DragThreshold = 12.f;

// The nearest active ancestor wins, so with nested views the inner one scrolls. A handler that is
// itself a scroll view is returned without the active check.
ScrollView* EnclosingScrollView(PointerHandler* handler) {
    if (!handler) return nullptr;
    if (auto* own = dynamic_cast<ScrollView*>(handler)) return own;
    for (GameObject* o = handler->GetGameObject().Parent(); o; o = o->Parent()) {
        if (auto* view = o->GetComponent<ScrollView>(); view && view->IsActiveAndEnabled()) return view;
    }
    return nullptr;
}

}  // namespace

void Input::PointerDown(float x, float y) {
    m_queue.push_back({Event::Kind::Down, {x, y}, {}});
}
void Input::PointerMove(float x, float y) {
    m_queue.push_back({Event::Kind::Move, {x, y}, {}});
}
void Input::PointerUp(float x, float y) {
    m_queue.push_back({Event::Kind::Up, {x, y}, {}});
}
void Input::Click(float x, float y) {
    PointerDown(x, y);
    PointerUp(x, y);
}
void Input::TypeText(std::string_view utf8) {
    m_queue.push_back({Event::Kind::Text, {}, std::string(utf8)});
}
void Input::Backspace() {
    m_queue.push_back({Event::Kind::Backspace, {}, {}});
}
void Input::Submit() {
    m_queue.push_back({Event::Kind::Submit, {}, {}});
}
void Input::Scroll(float x, float y, float dy) {
    Event e{Event::Kind::Scroll, {x, y}, {}};
    e.amount = dy;
    m_queue.push_back(std::move(e));
}
void Input::BackKey() {
    m_queue.push_back({Event::Kind::Back, {}, {}});
}
void Input::PressKey(Key key) {
    if (key == Key::Enter) {
        Submit();
        return;
    }
    // Count is no real key; keeping it out also keeps the shift into m_keysDown within its bits.
    if (key < Key::Count) m_queue.push_back({Event::Kind::Key, {}, {}, key});
}

bool Input::KeyDown(Key key) {
    Runtime* runtime = Runtime::Current();
    return runtime && runtime->GetInput().KeyDownThisFrame(key);
}

void Input::HandleEnter() {
    if (InputField* f = Focused()) {
        f->Submit();
        return;
    }
    for (Button* b : m_runtime.FindObjectsOfType<Button>()) {
        if (!b->IsDefault() || !b->IsActiveAndEnabled()) continue;
        const Rect r = b->GetGameObject().ScreenRect();
        // A button covered at its centre by another target fails here, and the search moves on to
        // the next default button.
        if (HitTest(r.x + r.w * 0.5f, r.y + r.h * 0.5f) != b) continue;
        b->Click();
        return;
    }
    // Set directly instead of queued, so KeyDown reports it in this same frame.
    m_keysDown |= 1u << unsigned(Key::Enter);
}

bool Input::BackKeyDown() {
    Runtime* runtime = Runtime::Current();
    return runtime && runtime->GetInput().BackKeyDownThisFrame();
}

PointerHandler* Input::Pressed() const {
    return m_pressed.Get();
}

// A disabled field is hidden from callers but not forgotten: m_focused stays set, so typing
// resumes if the field is enabled again.
InputField* Input::Focused() const {
    InputField* field = m_focused.Get();
    return field && field->IsActiveAndEnabled() ? field : nullptr;
}

void Input::SetFocus(InputField* field) {
    m_focused = field;
}

PointerHandler* Input::HitTest(float x, float y) const {
    return WidgetDrawer::HitTest(m_runtime, {x, y});
}

void Input::ProcessFrame() {
    // Cleared before the empty check, so the flags end after one frame even when no new input
    // arrives.
    m_backDown = false;
    m_keysDown = 0;
    if (m_queue.empty()) return;
    // Handlers may feed more input (a test helper, a scripted tap); that waits for the next frame.
    const std::vector<Event> events = std::exchange(m_queue, {});
    for (const Event& e : events) {
        // The try sits inside the loop so that a throwing handler loses only its own event and the
        // rest of the frame's input still runs.
        try {
            switch (e.kind) {
                case Event::Kind::Down:
                    HandleDown(e.at);
                    break;
                case Event::Kind::Move:
                    HandleMove(e.at);
                    break;
                case Event::Kind::Up:
                    HandleUp(e.at);
                    break;
                case Event::Kind::Text:
                    if (InputField* f = Focused()) f->Type(e.text);
                    break;
                case Event::Kind::Backspace:
                    if (InputField* f = Focused()) f->Backspace();
                    break;
                case Event::Kind::Submit:
                    HandleEnter();
                    break;
                case Event::Kind::Key:
                    m_keysDown |= 1u << unsigned(e.key);
                    break;
                case Event::Kind::Back:
                    m_backDown = true;
                    break;
                case Event::Kind::Scroll:
                    HandleScroll(e.at, e.amount);
                    break;
            }
        } catch (const std::exception& ex) {
            base::Logger(base::Channels::RUNTIME)->error("input handler threw: {}", ex.what());
        } catch (...) {
            base::Logger(base::Channels::RUNTIME)->error("input handler threw");
        }
    }
}

void Input::HandleDown(Vec2 at) {
    if (m_held) HandleUp(m_pointer);  // a lost release: end the old press first
    m_pointer = at;
    m_pressAt = at;
    m_held = true;
    m_dragging = false;
    PointerHandler* target = HitTest(at.x, at.y);
    // Read from m_focused and not Focused(), so a press elsewhere also drops a field that is
    // currently disabled.
    InputField* focused = m_focused.Get();
    if (focused && static_cast<PointerHandler*>(focused) != target) m_focused.Reset();
    m_pressed = target;
    if (target) target->OnPointerDown(at);
}

void Input::HandleMove(Vec2 at) {
    const Vec2 delta = at - m_pointer;
    m_pointer = at;
    if (!m_held) return;
    PointerHandler* pressed = m_pressed.Get();
    if (!pressed) return;
    // Measured from the press point, not the last move, so slow small moves add up to a drag.
    if (!m_dragging && (at - m_pressAt).Length() < DragThreshold) return;
    ScrollView* view = EnclosingScrollView(pressed);
    if (!view) return;
    if (!m_dragging) {
        m_dragging = true;
        // The press becomes a drag: the button under it is released without a click.
        if (pressed != view) pressed->OnPointerUp(at, false);
        // Sends the whole distance since the press, so travel below the threshold is not lost:
        // moves to 5, 10 and 15 units send nothing, nothing, then 15, and a move on to 18 sends 3.
        view->OnDrag(at - m_pressAt);
        return;
    }
    view->OnDrag(delta);
}

void Input::HandleScroll(Vec2 at, float dy) {
    ScrollView* view = EnclosingScrollView(HitTest(at.x, at.y));
    if (!view) return;
    const bool horizontal = view->GetMovement() == ScrollView::Movement::Horizontal;
    view->ScrollSmoothly(horizontal ? Vec2{dy, 0} : Vec2{0, dy});
}

void Input::HandleUp(Vec2 at) {
    m_pointer = at;
    if (!m_held) return;
    m_held = false;
    PointerHandler* pressed = m_pressed.Get();
    // The press is cleared before the callbacks below, so a handler that throws leaves no press
    // behind.
    m_pressed.Reset();
    if (!pressed) return;
    const bool dragged = m_dragging;
    m_dragging = false;
    // HandleMove already released a target inside the view; only a scroll view that was pressed
    // directly still awaits its OnPointerUp.
    if (dragged && pressed != EnclosingScrollView(pressed)) return;  // already released
    // Tested before OnPointerUp, which may move or hide widgets; the later active check lets that
    // callback cancel the click by disabling its target.
    const bool inside = HitTest(at.x, at.y) == pressed;
    pressed->OnPointerUp(at, inside);
    if (inside && !dragged && pressed->IsActiveAndEnabled()) pressed->OnClick();
}

}  // namespace rt
