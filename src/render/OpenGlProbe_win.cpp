// On Windows SDL draws with Direct3D unless told otherwise, never through a software OpenGL, so
// there is nothing to probe.
#include "render/OpenGlProbe.h"

namespace rt::render {

std::string OpenGlProbe::RendererOfChild() {
    return {};
}

}  // namespace rt::render
