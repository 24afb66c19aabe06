/*
 * Draws a text either wrapped or cut to one line with an ellipsis. In ellipsis mode Draw asks
 * ShownText for the cut at the placed width; ShownText measures through the runtime and remembers
 * its last result, so an unchanged label is not measured again.
 */
#include "runtime/Label.h"

#include "runtime/Runtime.h"

namespace rt {

std::string Ellipsize(const std::string& text, float maxWidth,
                      const std::function<float(const std::string&)>& measure) {
    if (measure(text) <= maxWidth) return text;
    static const std::string Dots = "\u2026";
    // Character boundaries of UTF-8: every byte that is not a continuation byte.
    std::vector<std::size_t> cuts;
    for (std::size_t i = 1; i < text.size(); ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) cuts.push_back(i);
    // The search relies on longer prefixes measuring wider. If cuts are 1, 2, 3 and only the first
    // two fit, mid 1 fits and sets lo to 2, then mid 2 fails and sets hi to 2; cuts[1] gives the
    // answer.
    std::size_t lo = 0, hi = cuts.size();  // the longest prefix that fits is among cuts[0, lo)
    while (lo < hi) {
        const std::size_t mid = (lo + hi) / 2;
        std::string head = text.substr(0, cuts[mid]);
        if (measure(head + Dots) <= maxWidth)
            lo = mid + 1;
        else
            hi = mid;
    }
    if (lo == 0) return Dots;
    std::string head = text.substr(0, cuts[lo - 1]);
    while (!head.empty() && head.back() == ' ') head.pop_back();
    return head + Dots;
}

std::string Label::ShownText(float width) const {
    if (!m_ellipsis || width <= 0 || m_text.empty()) return m_text;
    // Text, width and font size together are the key; a new input to the measurement must join it,
    // or a stale cut is drawn.
    if (width == m_cutWidth && m_fontSize == m_cutSize && m_text == m_cutFrom) return m_cut;
    const Runtime& runtime = GetRuntime();
    m_cut =
        Ellipsize(m_text, width, [&](const std::string& s) { return runtime.MeasureText(s, m_fontSize); });
    m_cutFrom = m_text;
    m_cutWidth = width;
    m_cutSize = m_fontSize;
    return m_cut;
}

void Label::Draw(const WidgetPlacement& at, std::vector<DrawCommand>& out) const {
    if (m_text.empty()) return;
    DrawCommand c;
    c.kind = DrawCommand::Kind::Text;
    c.rect = PlacedRect(at);
    c.rotation = at.world.RotationDegrees();
    c.tint = PlacedColor(at, GetColor());
    c.name = m_ellipsis ? ShownText(c.rect.w) : m_text;
    c.wrap = !m_ellipsis;
    c.fontSize = m_fontSize;
    c.align = m_align;
    out.push_back(std::move(c));
}

}  // namespace rt
