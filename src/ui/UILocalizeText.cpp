/*
 * Ties a label to a text key by observing the localisation manager: each reload calls Apply, which
 * looks the key up again.
 */
#include "ui/UILocalizeText.h"

#include "runtime/GameObject.h"
#include "runtime/Label.h"
#include "shell/LocalizeManager.h"

namespace ui {

rt::Label* UILocalizeText::Attach(rt::Label* label, std::string_view key, std::string_view fallback) {
    if (!label) return nullptr;
    auto* text = label->GetGameObject().GetComponent<UILocalizeText>();
    // An existing component is reused, so attaching again replaces the key instead of leaving two
    // components competing for one label.
    if (!text) text = label->GetGameObject().AddComponent<UILocalizeText>();
    text->SetKey(key, fallback);
    return label;
}

void UILocalizeText::SetKey(std::string_view key, std::string_view fallback) {
    m_key = std::string(key);
    m_fallback = std::string(fallback);
    Apply();
}

void UILocalizeText::Apply() {
    auto* label = GetGameObject().GetComponent<rt::Label>();
    if (!label) return;
    const std::string text = LocalizeManager::TXT(m_key);
    label->SetText(text.empty() ? m_fallback : text);
}

void UILocalizeText::Awake() {
    // From its first showing on, hidden or not, the text follows every reload.
    if (LocalizeManager* texts = LocalizeManager::Get()) m_observer = texts->AddObserver([this] { Apply(); });
    Apply();
}

void UILocalizeText::OnDestroy() {
    // The observer captures this and must not outlive the component. Zero means none was
    // registered, and the manager itself may already be gone.
    if (LocalizeManager* texts = LocalizeManager::Get(); texts && m_observer)
        texts->RemoveObserver(m_observer);
}

}  // namespace ui
