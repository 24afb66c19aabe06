#include "runtime/Label.h"

namespace rt {

void Label::Draw(const WidgetPlacement& at, std::vector<DrawCommand>& out) const {
    if (m_text.empty()) return;
    DrawCommand c;
    c.kind = DrawCommand::Kind::Text;
    c.rect = PlacedRect(at);
    c.rotation = at.world.RotationDegrees();
    c.tint = PlacedColor(at, GetColor());
    c.name = m_text;
    c.fontSize = m_fontSize;
    c.align = m_align;
    out.push_back(std::move(c));
}

}  // namespace rt
