/*
 * Emits one draw command for a picture that has a size.
 */
#include "runtime/Texture.h"

namespace rt {

void Texture::Draw(const WidgetPlacement& at, std::vector<DrawCommand>& out) const {
    if (!HasPicture()) return;
    DrawCommand c;
    c.kind = DrawCommand::Kind::Texture;
    c.rect = PlacedRect(at);
    c.rotation = at.world.RotationDegrees();
    c.tint = PlacedColor(at, GetColor());
    // A raw pointer: the command does not keep the picture alive.
    c.picture = m_picture.get();
    out.push_back(std::move(c));
}

}  // namespace rt
