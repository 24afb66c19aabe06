#pragma once
// Lays out the children of its object in cells, in sibling order: along a row (Horizontal) or a
// column (Vertical), wrapping after maxPerLine cells (0: never). The first cell is centred on the
// object's origin, or the whole block is when centred is set. The object's size becomes the
// block's, so an enclosing ScrollView knows how far it can scroll. Reposition() lays out at
// once; RepositionLater() at the next LateUpdate (after a list has been refilled).
#include <cstddef>

#include "runtime/Component.h"

namespace rt {

class Grid : public Component {
public:
    enum class Arrangement { Horizontal, Vertical };

    Grid() = default;
    Grid(float cellWidth, float cellHeight, std::size_t maxPerLine = 0,
         Arrangement arrangement = Arrangement::Horizontal)
        : m_cellWidth(cellWidth),
          m_cellHeight(cellHeight),
          m_maxPerLine(maxPerLine),
          m_arrangement(arrangement) {}

    void SetCellSize(float width, float height) {
        m_cellWidth = width;
        m_cellHeight = height;
    }
    void SetMaxPerLine(std::size_t count) { m_maxPerLine = count; }
    void SetArrangement(Arrangement arrangement) { m_arrangement = arrangement; }
    void SetCentred(bool centred) { m_centred = centred; }
    // Inactive children take no cell (the default) or keep theirs.
    void SetHideInactive(bool hide) { m_hideInactive = hide; }

    void Reposition();
    void RepositionLater() { m_repositionNow = true; }

protected:
    void Start() override { Reposition(); }
    void LateUpdate() override;

private:
    float m_cellWidth = 100;
    float m_cellHeight = 100;
    std::size_t m_maxPerLine = 0;
    Arrangement m_arrangement = Arrangement::Horizontal;
    bool m_centred = false;
    bool m_hideInactive = true;
    bool m_repositionNow = false;
};

}  // namespace rt
