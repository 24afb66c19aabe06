#include "runtime/WidgetDrawer.h"

#include "runtime/Runtime.h"

namespace rt {

void WidgetDrawer::Build(Runtime&, std::vector<DrawCommand>&) {}

}  // namespace rt
