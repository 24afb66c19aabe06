#pragma once
// A drawing layer: everything below this object draws (and takes input) above the widgets of
// panels with a lower depth, whatever their tree order. Popups sit on panels above the scene.
#include "runtime/Component.h"

namespace rt {

class Panel : public Component {
public:
    Panel() = default;
    explicit Panel(int depth) : m_depth(depth) {}
    int Depth() const { return m_depth; }
    void SetDepth(int depth) { m_depth = depth; }

private:
    int m_depth = 0;
};

}  // namespace rt
