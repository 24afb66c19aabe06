/*
 * Keeps a list of click callbacks and a pressed flag; a click, from input or from Click, goes
 * through OnClick, which counts it and runs the callbacks in the order they were added.
 */
#include "runtime/Button.h"

#include <exception>

#include "base/Log.h"
#include "runtime/GameObject.h"

namespace rt {

void Button::SetOnClick(Callback onClick) {
    m_onClick.clear();
    // An empty callback is dropped by AddOnClick, which leaves the list cleared.
    AddOnClick(std::move(onClick));
}

void Button::AddOnClick(Callback onClick) {
    if (onClick) m_onClick.push_back(std::move(onClick));
}

bool Button::Click() {
    if (!IsActiveAndEnabled()) return false;
    OnClick();
    return true;
}

void Button::OnPointerDown(Vec2) {
    m_pressed = true;
}

void Button::OnPointerUp(Vec2, bool) {
    m_pressed = false;
}

void Button::OnClick() {
    ++m_clicks;
    // A callback may hide or destroy this button; run a copy so the list itself can change.
    const auto callbacks = m_onClick;
    for (const auto& callback : callbacks) {
        // Caught per callback, so one that throws does not keep the later ones from running.
        try {
            callback();
        } catch (const std::exception& e) {
            base::Logger(base::Channels::RUNTIME)
                ->error("click on \"{}\" threw: {}", GetGameObject().Path(), e.what());
        } catch (...) {
            base::Logger(base::Channels::RUNTIME)->error("click on \"{}\" threw", GetGameObject().Path());
        }
    }
}

}  // namespace rt
