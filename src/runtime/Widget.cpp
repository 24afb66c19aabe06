/*
 * Maps a widget's placement to the rect and colour of its draw commands; the base Draw adds none.
 */
#include "runtime/Widget.h"

#include "runtime/Runtime.h"

namespace rt {

void Widget::Draw(const WidgetPlacement&, std::vector<DrawCommand>&) const {}

Rect Widget::PlacedRect(const WidgetPlacement& at) const {
    return PlacedRect(at, GetGameObject().Width(), GetGameObject().Height(), 0);
}

Rect Widget::PlacedRect(const WidgetPlacement& at, float width, float height, float offsetX) const {
    const float sx = at.world.ScaleX(), sy = at.world.ScaleY();
    // The offset passes through the world transform, so it follows the object's placement.
    const Vec2 centre = at.world.Apply({offsetX, 0});
    const float w = width * sx, h = height * sy;
    // World coordinates start at the design centre: a 100 wide rect centred on 0 begins at
    // DesignWidth / 2 - 50.
    return {centre.x + Runtime::DesignWidth / 2 - w / 2, centre.y + Runtime::DesignHeight / 2 - h / 2, w, h};
}

Color Widget::PlacedColor(const WidgetPlacement& at, Color color) const {
    return {color.r * at.dim, color.g * at.dim, color.b * at.dim, color.a * at.alpha};
}

}  // namespace rt
