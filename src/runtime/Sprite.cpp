/*
 * Turns a named sprite into one draw command, narrowed by the fill amount.
 */
#include "runtime/Sprite.h"

#include <algorithm>
#include <cmath>

namespace rt {

void Sprite::SetFillAmount(float fill) {
    // std::clamp would let NaN through, so it is caught first.
    m_fill = std::isnan(fill) ? 0.f : std::clamp(fill, 0.f, 1.f);
}

void Sprite::Draw(const WidgetPlacement& at, std::vector<DrawCommand>& out) const {
    if (m_name.empty() || m_fill <= 0) return;
    const float w = GetGameObject().Width();
    DrawCommand c;
    c.kind = DrawCommand::Kind::Sprite;
    // Width 100 at fill 0.25 gives width 25 shifted by -37.5: it spans -50 to -25, keeping the
    // left edge in place.
    c.rect = m_fill >= 1 ? PlacedRect(at)
                         : PlacedRect(at, w * m_fill, GetGameObject().Height(), -w * (1 - m_fill) / 2);
    c.rotation = at.world.RotationDegrees();
    c.tint = PlacedColor(at, GetColor());
    c.name = m_name;
    out.push_back(std::move(c));
}

}  // namespace rt
