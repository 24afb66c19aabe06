#pragma once
// A line (or lines) of text. The renderer lays it out inside the object's rect with the alignment;
// with no size, around the object's position.
#include <functional>
#include <string>
#include <vector>

#include "runtime/Widget.h"

namespace rt {

// `text` cut at a character boundary and ended with an ellipsis so that it measures at most
// `maxWidth`; the text itself when it fits, and the ellipsis alone when nothing else fits.
std::string Ellipsize(const std::string& text, float maxWidth,
                      const std::function<float(const std::string&)>& measure);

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
    // One line cut with an ellipsis at the label's width instead of wrapping (names).
    bool Ellipsis() const { return m_ellipsis; }
    void SetEllipsis(bool on) { m_ellipsis = on; }
    // The label shows what people typed (nicknames, a room's owner) rather than the game's own
    // texts, which all come from the localisation tables.
    bool IsUserText() const { return m_userText; }
    void SetUserText(bool on) { m_userText = on; }
    // The text as drawn in a rect of this width.
    std::string ShownText(float width) const;

    void Draw(const WidgetPlacement& at, std::vector<DrawCommand>& out) const override;

private:
    std::string m_text;
    int m_fontSize = 28;
    TextAlign m_align = TextAlign::Center;
    bool m_ellipsis = false;
    bool m_userText = false;
    // The last cut, kept because names are drawn every frame.
    mutable std::string m_cutFrom, m_cut;
    mutable float m_cutWidth = -1;
    mutable int m_cutSize = 0;
};

}  // namespace rt
