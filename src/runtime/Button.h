#pragma once
// A tap target with click callbacks. Pressed while the pointer is held on it (drawn at 95 %
// scale), clicked when released over it. A disabled button (SetEnabled(false)) is drawn dimmed
// and skipped by input, so a tap passes to what lies below it, as with an inactive one.
#include <functional>
#include <vector>

#include "runtime/PointerHandler.h"

namespace rt {

class Button : public PointerHandler {
public:
    using Callback = std::function<void()>;

    Button() = default;
    explicit Button(Callback onClick) { AddOnClick(std::move(onClick)); }

    // Replaces the callbacks with this one (null clears them).
    void SetOnClick(Callback onClick);
    void AddOnClick(Callback onClick);
    bool IsPressed() const { return m_pressed; }
    // Runs the callbacks as a tap would, when the button is enabled and active; false otherwise.
    bool Click();
    int ClickCount() const { return m_clicks; }
    // The main action of its popup: Enter clicks it while a tap could reach it.
    void SetDefault(bool isDefault) { m_default = isDefault; }
    bool IsDefault() const { return m_default; }

    void OnPointerDown(Vec2 at) override;
    void OnPointerUp(Vec2 at, bool inside) override;
    void OnClick() override;

protected:
    void OnDisable() override { m_pressed = false; }

private:
    std::vector<Callback> m_onClick;
    bool m_pressed = false;
    int m_clicks = 0;
    bool m_default = false;
};

}  // namespace rt
