#pragma once
// A line (or lines) of text. The renderer lays it out inside the object's rect with the alignment;
// with no size, around the object's position.
#include <string>
#include <vector>

#include "runtime/Widget.h"

namespace rt {

class Label : public Widget {
public:
    Label() = default;
    explicit Label(std::string text, int fontSize = 28) : m_text(std::move(text)), m_fontSize(fontSize) {}

    const std::string& Text() const { return m_text; }
    void SetText(std::string text) { m_text = std::move(text); }
    int FontSize() const { return m_fontSize; }
    void SetFontSize(int size) { m_fontSize = size; }
    TextAlign Alignment() const { return m_align; }
    void SetAlignment(TextAlign align) { m_align = align; }

    void Draw(const WidgetPlacement& at, std::vector<DrawCommand>& out) const override;

private:
    std::string m_text;
    int m_fontSize = 28;
    TextAlign m_align = TextAlign::Center;
};

}  // namespace rt
