#include "runtime/ScrollView.h"

#include <algorithm>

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
    return {m_movement == Movement::Vertical ? 0.f : std::max(0.f, overX),
            m_movement == Movement::Horizontal ? 0.f : std::max(0.f, overY)};
}

void ScrollView::SetContentOffset(Vec2 offset) {
    const Vec2 max = MaxOffset();
    m_offset = {std::clamp(offset.x, 0.f, max.x), std::clamp(offset.y, 0.f, max.y)};
    Apply();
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
