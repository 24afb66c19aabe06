/*
 * Scrolls a content object by placing it at its original position minus an offset. Drags and
 * direct sets clamp the offset and apply it at once, while ScrollSmoothly only stores a clamped
 * target that Update approaches frame by frame.
 */
#include "runtime/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "runtime/Runtime.h"

namespace rt {

void ScrollView::SetContent(GameObject* content) {
    m_content = content;
    m_contentOrigin = content ? content->LocalPosition() : Vec3{};
    m_offset = {};
}

Vec2 ScrollView::MaxOffset() const {
    const GameObject* content = m_content.Get();
    if (!content) return {};
    const Vec3 scale = content->LocalScale();
    const float overX = content->Width() * scale.x - GetGameObject().Width();
    const float overY = content->Height() * scale.y - GetGameObject().Height();
    // A 720 by 2000 content at scale 1 in a 720 by 800 view gives {0, 1200} when vertical; content
    // smaller than the view gives 0, not a negative range.
    return {m_movement == Movement::Vertical ? 0.f : std::max(0.f, overX),
            m_movement == Movement::Horizontal ? 0.f : std::max(0.f, overY)};
}

void ScrollView::Clamp(Vec2& offset) const {
    const Vec2 max = MaxOffset();
    offset = {std::clamp(offset.x, 0.f, max.x), std::clamp(offset.y, 0.f, max.y)};
}

void ScrollView::SetContentOffset(Vec2 offset) {
    m_moving = false;
    Clamp(offset);
    m_offset = offset;
    Apply();
}

void ScrollView::ScrollSmoothly(Vec2 delta) {
    m_target = TargetOffset() + delta;
    Clamp(m_target);
    m_moving = true;
}

void ScrollView::Update() {
    if (!m_moving) return;
    // About a tenth of a second to settle at 60 frames per second, whatever the frame time.
    const float k = 1.f - std::exp(-GetRuntime().DeltaTime() * 20.f);
    Vec2 next = m_offset + (m_target - m_offset) * k;
    // The easing covers a fraction of the remaining distance each frame and would only creep
    // closer, so the last half unit is jumped to let m_moving end.
    if ((m_target - next).Length() < 0.5f) next = m_target;
    const bool done = next.x == m_target.x && next.y == m_target.y;
    m_offset = next;
    Apply();
    if (done) m_moving = false;
}

void ScrollView::Apply() {
    if (GameObject* content = m_content.Get()) {
        content->SetLocalPosition(
            {m_contentOrigin.x - m_offset.x, m_contentOrigin.y - m_offset.y, m_contentOrigin.z});
    }
}

bool ScrollView::OnDrag(Vec2 delta) {
    if (!m_content.Get()) return false;
    // Dragging the content up scrolls towards its end.
    ScrollBy({-delta.x, -delta.y});
    return true;
}

}  // namespace rt
