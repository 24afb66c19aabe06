#pragma once
// A window onto a larger content object: what lies below this object is clipped to its rect,
// and dragging inside it moves the content. The offset is how far the content has been scrolled
// (positive: content moved up/left), clamped so the content (by its size, which a Grid keeps up
// to date) never leaves a gap at the start or the end.
#include "runtime/GameObject.h"
#include "runtime/PointerHandler.h"
#include "runtime/WeakRef.h"

namespace rt {

class ScrollView : public PointerHandler {
public:
    enum class Movement { Horizontal, Vertical, Both };

    explicit ScrollView(Movement movement = Movement::Vertical) : m_movement(movement) {}

    // The object that moves; its position at this call is the unscrolled position.
    void SetContent(GameObject* content);
    GameObject* Content() const { return m_content.Get(); }
    Movement GetMovement() const { return m_movement; }
    void SetMovement(Movement movement) { m_movement = movement; }

    Vec2 ContentOffset() const { return m_offset; }
    void SetContentOffset(Vec2 offset);  // clamped
    void ScrollBy(Vec2 delta) { SetContentOffset(m_offset + delta); }
    // Moves towards offset + delta over the next frames, easing out (the pointer wheel); further
    // calls add to where it is heading. Dragging or setting the offset stops the easing.
    void ScrollSmoothly(Vec2 delta);
    // Where the easing is heading (the offset itself when still).
    Vec2 TargetOffset() const { return m_moving ? m_target : m_offset; }
    // Back to the start (offset 0), as lists do when they are refilled.
    void ResetPosition() { SetContentOffset({}); }
    // How far the content can scroll on each axis.
    Vec2 MaxOffset() const;

    bool OnDrag(Vec2 delta) override;

protected:
    void Update() override;

private:
    void Apply();
    void Clamp(Vec2& offset) const;

    Movement m_movement;
    WeakRef<GameObject> m_content;
    Vec3 m_contentOrigin;
    Vec2 m_offset;
    Vec2 m_target;
    bool m_moving = false;
};

}  // namespace rt
