#pragma once
// The system clipboard: text the user can paste into another program.
#include <string>

namespace rt {

class IClipboard {
public:
    virtual ~IClipboard() = default;
    // False when the text did not reach the clipboard.
    virtual bool SetText(const std::string& text) = 0;
    virtual std::string GetText() const = 0;
};

}  // namespace rt
