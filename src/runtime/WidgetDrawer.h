#pragma once
// Walks the active object tree once for drawing or for input, so both agree on what is on top:
// panel depth first (the nearest Panel above an object), then widget depth, then tree order
// (roots in creation order, children in sibling order; later is on top). A ScrollView clips what
// lies below it to its rect. A pressed Button draws its object at 95 % scale; a disabled one dims
// it.
#include <vector>

#include "runtime/Affine.h"
#include "runtime/IRenderer.h"
#include "runtime/Vector.h"

namespace rt {

class PointerHandler;
class Runtime;

class WidgetDrawer {
public:
    // Clears `out` and fills it with the frame's commands in drawing order.
    static void Build(Runtime& runtime, std::vector<DrawCommand>& out);
    // The topmost pointer target whose rect (and enclosing clips) holds the screen point.
    static PointerHandler* HitTest(Runtime& runtime, Vec2 screenPoint);
    // The view transform of the camera for a root layer; identity when there is none.
    static Affine ViewFor(Runtime& runtime, int layer);
};

}  // namespace rt
