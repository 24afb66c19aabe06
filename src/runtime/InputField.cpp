/*
 * Keeps one line of UTF-8 text and turns it into a text draw command. SetText, SetMaxLength and
 * Type all store through the same cut to m_maxLength, but only Type and Backspace go on to
 * Changed, so text set by code raises no callback. Focus is not kept here: the runtime's input
 * object holds it, and Focus, Blur and the caret in Draw all go through that object.
 */
#include "runtime/InputField.h"

#include <exception>

#include "base/Log.h"
#include "runtime/Runtime.h"

namespace rt {
namespace {

// Bytes of the form 10xxxxxx continue a UTF-8 sequence; a byte that fails this test begins a
// character.
bool IsContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// The byte length of the first `count` characters.
std::size_t PrefixBytes(std::string_view utf8, std::size_t count) {
    std::size_t i = 0, chars = 0;
    while (i < utf8.size()) {
        if (!IsContinuation(static_cast<unsigned char>(utf8[i]))) {
            // Stopping at the next lead byte keeps the last counted sequence whole: bytes 61 C3 A9
            // 62 with count 2 stop at index 3, after both bytes of the second character.
            if (chars == count) break;
            ++chars;
        }
        ++i;
    }
    return i;
}

}  // namespace

std::size_t InputField::CharacterCount(std::string_view utf8) {
    std::size_t n = 0;
    for (char c : utf8) n += IsContinuation(static_cast<unsigned char>(c)) ? 0 : 1;
    return n;
}

void InputField::SetText(std::string text) {
    if (m_maxLength > 0 && CharacterCount(text) > m_maxLength) text.resize(PrefixBytes(text, m_maxLength));
    m_text = std::move(text);
}

void InputField::SetMaxLength(std::size_t maxLength) {
    m_maxLength = maxLength;
    // Storing the text again applies a shorter limit at once; a longer one leaves it as it is.
    SetText(std::move(m_text));
}

bool InputField::IsFocused() const {
    return GetRuntime().GetInput().Focused() == this;
}

void InputField::Focus() {
    if (IsActiveAndEnabled()) GetRuntime().GetInput().SetFocus(this);
}

void InputField::Blur() {
    if (IsFocused()) GetRuntime().GetInput().SetFocus(nullptr);
}

void InputField::Type(std::string_view utf8) {
    if (!m_editable || utf8.empty()) return;
    std::string next = m_text;
    // Control characters (a pasted newline, a tab) never enter a one-line field.
    for (char c : utf8) {
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) next.push_back(c);
    }
    const std::string before = m_text;
    SetText(std::move(next));
    // Input to a full field, or input of control characters alone, leaves the text equal, so no
    // change is reported.
    if (m_text != before) Changed();
}

void InputField::Backspace() {
    if (!m_editable || m_text.empty()) return;
    // Walks back to the lead byte so that a whole character goes: for 61 C3 A9, end moves from 2
    // to 1 and 61 remains.
    std::size_t end = m_text.size() - 1;
    while (end > 0 && IsContinuation(static_cast<unsigned char>(m_text[end]))) --end;
    m_text.resize(end);
    Changed();
}

void InputField::Submit() {
    if (!m_onSubmit) return;
    try {
        m_onSubmit(m_text);
    } catch (const std::exception& e) {
        base::Logger(base::Channels::RUNTIME)
            ->error("submit on \"{}\" threw: {}", GetGameObject().Path(), e.what());
    } catch (...) {
        base::Logger(base::Channels::RUNTIME)->error("submit on \"{}\" threw", GetGameObject().Path());
    }
}

void InputField::Changed() {
    if (!m_onChange) return;
    try {
        m_onChange(m_text);
    } catch (const std::exception& e) {
        base::Logger(base::Channels::RUNTIME)
            ->error("change on \"{}\" threw: {}", GetGameObject().Path(), e.what());
    } catch (...) {
        base::Logger(base::Channels::RUNTIME)->error("change on \"{}\" threw", GetGameObject().Path());
    }
}

void InputField::Draw(const WidgetPlacement& at, std::vector<DrawCommand>& out) const {
    const bool empty = m_text.empty();
    std::string shown = empty ? m_placeholder : m_text;
    if (IsFocused()) shown += "|";
    if (shown.empty()) return;
    const float w = GetGameObject().Width() * at.world.ScaleX();
    const float h = GetGameObject().Height() * at.world.ScaleY();
    DrawCommand c;
    c.kind = DrawCommand::Kind::Text;
    // World positions count from the centre of the design area, and the rect needs its top-left
    // corner: at tx 0 with w 200, x is half the design width minus 100.
    c.rect = {at.world.tx + Runtime::DesignWidth / 2 - w / 2, at.world.ty + Runtime::DesignHeight / 2 - h / 2,
              w, h};
    // Dimming scales the colour but not the alpha; the placeholder is told apart by half opacity.
    c.tint = {m_color.r * at.dim, m_color.g * at.dim, m_color.b * at.dim,
              m_color.a * at.alpha * (empty ? 0.5f : 1.f)};
    c.name = std::move(shown);
    c.fontSize = m_fontSize;
    c.align = TextAlign::Left;
    out.push_back(std::move(c));
}

}  // namespace rt
