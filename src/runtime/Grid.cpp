/*
 * Numbers the children that count, gives each a cell from its number, then shifts them all in a
 * second pass when centring is on, and last writes the block's size to the object. A deferred
 * request only raises a flag that LateUpdate consumes, so several in one frame cost one layout.
 */
#include "runtime/Grid.h"

#include <algorithm>

#include "runtime/GameObject.h"

namespace rt {

void Grid::LateUpdate() {
    if (!m_repositionNow) return;
    m_repositionNow = false;
    Reposition();
}

void Grid::Reposition() {
    GameObject& self = GetGameObject();
    std::size_t index = 0, lines = 0, longest = 0;
    for (GameObject* child : self.Children()) {
        if (child->IsDestroyed() || (m_hideInactive && !child->ActiveSelf())) continue;
        // With 3 per line, index 4 gives along 1 and across 1.
        const std::size_t along = m_maxPerLine ? index % m_maxPerLine : index;
        const std::size_t across = m_maxPerLine ? index / m_maxPerLine : 0;
        const bool horizontal = m_arrangement == Arrangement::Horizontal;
        const float x = float(horizontal ? along : across) * m_cellWidth;
        const float y = float(horizontal ? across : along) * m_cellHeight;
        child->SetLocalPosition({x, y, child->LocalPosition().z});
        longest = std::max(longest, along + 1);
        lines = std::max(lines, across + 1);
        ++index;
    }
    const bool horizontal = m_arrangement == Arrangement::Horizontal;
    const float width = float(horizontal ? longest : lines) * m_cellWidth;
    const float height = float(horizontal ? lines : longest) * m_cellHeight;
    if (m_centred && index > 0) {
        // Positions are cell centres: 3 cells of 100 run from 0 to 200, so shifting by (300 - 100)
        // / 2 centres them.
        const float dx = (width - m_cellWidth) / 2, dy = (height - m_cellHeight) / 2;
        for (GameObject* child : self.Children()) {
            if (child->IsDestroyed() || (m_hideInactive && !child->ActiveSelf())) continue;
            const Vec3 p = child->LocalPosition();
            child->SetLocalPosition({p.x - dx, p.y - dy, p.z});
        }
    }
    self.SetSize(width, height);
}

}  // namespace rt
