#pragma once
// Keeps a label in the current language: the label shows the localised text of its key (or the
// fallback while the texts have no such key) and is set again whenever the texts reload, so a
// language chosen in the options shows at once on every text that carries one.
//
//     ui::UILocalizeText::Attach(ui::Text(card, "Title", "", 0, -200, 560, 50), "Store_Title", "Store");
#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/Component.h"
#include "runtime/WeakRef.h"

namespace rt {
class Label;
}

namespace ui {

class UILocalizeText : public rt::Component {
public:
    // Adds the component to the label's object and sets the text now; returns the label.
    static rt::Label* Attach(rt::Label* label, std::string_view key, std::string_view fallback);

    void SetKey(std::string_view key, std::string_view fallback);
    void Apply();

    const std::string& Key() const { return m_key; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    std::string m_key;
    std::string m_fallback;
    std::uint64_t m_observer = 0;
};

}  // namespace ui
