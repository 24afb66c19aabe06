#pragma once
// Something the pointer can press: its object's screen rect is the tap area. Input routes a press
// to the topmost enabled handler under the point (see Input.h). A handler with no reaction still
// blocks what lies below it, which is how a popup's backdrop keeps taps off the screen behind.
#include "runtime/Component.h"
#include "runtime/Vector.h"

namespace rt {

class PointerHandler : public Component {
public:
    // Whether a press may land on it now; disabled or inactive handlers are skipped anyway.
    virtual bool AcceptsPointer() const { return true; }
    virtual void OnPointerDown(Vec2 /*at*/) {}
    // inside: released over this handler's rect. A click follows when inside and not dragged.
    virtual void OnPointerUp(Vec2 /*at*/, bool /*inside*/) {}
    virtual void OnClick() {}
    // Screen movement since the last drag call, while pressed. Returns true when it takes the
    // drag (a scroll view), which cancels the click.
    virtual bool OnDrag(Vec2 /*delta*/) { return false; }
};

}  // namespace rt
