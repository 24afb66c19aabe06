#include "runtime/Input.h"

#include "runtime/Runtime.h"

namespace rt {

class PointerHandler : public Component {};
class InputField : public Component {};

void Input::PointerDown(float x, float y) { m_queue.push_back({Event::Kind::Down, {x, y}, {}}); }
void Input::PointerMove(float x, float y) { m_queue.push_back({Event::Kind::Move, {x, y}, {}}); }
void Input::PointerUp(float x, float y) { m_queue.push_back({Event::Kind::Up, {x, y}, {}}); }
void Input::Click(float x, float y) {
    PointerDown(x, y);
    PointerUp(x, y);
}
void Input::TypeText(std::string_view utf8) { m_queue.push_back({Event::Kind::Text, {}, std::string(utf8)}); }
void Input::Backspace() { m_queue.push_back({Event::Kind::Backspace, {}, {}}); }
void Input::Submit() { m_queue.push_back({Event::Kind::Submit, {}, {}}); }
void Input::BackKey() { m_queue.push_back({Event::Kind::Back, {}, {}}); }

bool Input::BackKeyDown() {
    Runtime* runtime = Runtime::Current();
    return runtime && runtime->GetInput().BackKeyDownThisFrame();
}

PointerHandler* Input::Pressed() const { return m_pressed.Get(); }
InputField* Input::Focused() const { return m_focused.Get(); }
void Input::SetFocus(InputField* field) { m_focused = field; }
PointerHandler* Input::HitTest(float, float) const { return nullptr; }

void Input::ProcessFrame() {
    m_backDown = false;
    auto events = std::move(m_queue);
    m_queue.clear();
    for (const Event& e : events) {
        if (e.kind == Event::Kind::Back) m_backDown = true;
    }
}

void Input::HandleDown(Vec2) {}
void Input::HandleMove(Vec2) {}
void Input::HandleUp(Vec2) {}

}  // namespace rt
