#pragma once
// A one-line text entry. A tap focuses it (and drops the focus of any other); typed text is
// appended while it is focused and editable, up to the maximum length in characters (UTF-8
// sequences count as one). It draws its text, or the placeholder when empty, like a Label.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/IRenderer.h"
#include "runtime/PointerHandler.h"
#include "runtime/Widget.h"

namespace rt {

class InputField : public PointerHandler {
public:
    const std::string& Text() const { return m_text; }
    // Set by code: cut to the maximum length, no change callback.
    void SetText(std::string text);
    bool Editable() const { return m_editable; }
    void SetEditable(bool editable) { m_editable = editable; }
    std::size_t MaxLength() const { return m_maxLength; }  // 0: no limit
    void SetMaxLength(std::size_t maxLength);
    const std::string& Placeholder() const { return m_placeholder; }
    void SetPlaceholder(std::string text) { m_placeholder = std::move(text); }
    int FontSize() const { return m_fontSize; }
    void SetFontSize(int size) { m_fontSize = size; }
    // The text colour, named as on the other widgets.
    Color GetColor() const { return m_color; }
    void SetColor(Color color) { m_color = color; }
    void SetTextColor(Color color) { m_color = color; }

    bool IsFocused() const;
    void Focus();
    void Blur();

    void SetOnChange(std::function<void(const std::string&)> callback) { m_onChange = std::move(callback); }
    void SetOnSubmit(std::function<void(const std::string&)> callback) { m_onSubmit = std::move(callback); }

    // From Input while focused.
    void Type(std::string_view utf8);
    void Backspace();
    void Submit();

    void OnClick() override { Focus(); }
    void Draw(const WidgetPlacement& at, std::vector<DrawCommand>& out) const;

    static std::size_t CharacterCount(std::string_view utf8);

protected:
    void OnDisable() override { Blur(); }

private:
    void Changed();

    std::string m_text;
    std::string m_placeholder;
    std::size_t m_maxLength = 0;
    bool m_editable = true;
    int m_fontSize = 28;
    Color m_color;
    std::function<void(const std::string&)> m_onChange;
    std::function<void(const std::string&)> m_onSubmit;
};

}  // namespace rt
