#pragma once
// Which OpenGL the window would get, asked of a child process of this program (a broken display
// driver may hang or crash the one that asks).
#include <string>

namespace rt::render {

struct OpenGlProbe {
    // GL_RENDERER as the child reports it (WindowApp::PrintOpenGlRenderer); empty when it could not
    // tell within a few seconds, or where no probe is made.
    static std::string RendererOfChild();
};

}  // namespace rt::render
