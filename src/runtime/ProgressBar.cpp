/*
 * Draws a background sprite and, above it, a foreground sprite narrowed to the current value.
 */
#include "runtime/ProgressBar.h"

#include <algorithm>
#include <cmath>

namespace rt {

void ProgressBar::SetValue(float value) {
    // Clamping alone would let not-a-number through, since its comparisons are all false.
    m_value = std::isnan(value) ? 0.f : std::clamp(value, 0.f, 1.f);
}

void ProgressBar::SetSprites(std::string background, std::string foreground) {
    m_background = std::move(background);
    m_foreground = std::move(foreground);
}

void ProgressBar::Draw(const WidgetPlacement& at, std::vector<DrawCommand>& out) const {
    const float w = GetGameObject().Width(), h = GetGameObject().Height();
    DrawCommand bg;
    bg.kind = DrawCommand::Kind::Sprite;
    bg.rect = PlacedRect(at);
    bg.rotation = at.world.RotationDegrees();
    bg.tint = PlacedColor(at, GetColor());
    bg.name = m_background;
    out.push_back(bg);
    if (m_value <= 0) return;
    DrawCommand fg = bg;
    // The shift keeps the left edges together: with w 200 and value 0.25 the part is 50 wide and
    // its centre moves by -75, so it spans -100 to -50.
    fg.rect = PlacedRect(at, w * m_value, h, -w * (1 - m_value) / 2);
    fg.tint = PlacedColor(at, m_foregroundColor);
    fg.name = m_foreground;
    out.push_back(std::move(fg));
}

}  // namespace rt
