#pragma once
// Turns the active widget tree into the renderer's draw list.
#include <vector>

#include "runtime/IRenderer.h"

namespace rt {

class Runtime;

class WidgetDrawer {
public:
    static void Build(Runtime& runtime, std::vector<DrawCommand>& out);
};

}  // namespace rt
