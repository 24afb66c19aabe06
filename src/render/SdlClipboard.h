#pragma once
// The system clipboard through SDL; it needs SDL's video subsystem, so the window puts it in.
#include "runtime/IClipboard.h"

namespace rt::render {

class SdlClipboard : public IClipboard {
public:
    bool SetText(const std::string& text) override;
    std::string GetText() const override;
};

}  // namespace rt::render
