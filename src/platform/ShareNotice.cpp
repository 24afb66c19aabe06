/*
 * Keeps a single notice object per runtime and reuses it for each text. Show finds or builds it,
 * sets the text and starts the countdown; Update runs the countdown and then hides the view.
 */
#include "platform/ShareNotice.h"

#include "runtime/Panel.h"
#include "runtime/Runtime.h"
#include "ui/UIBuilder.h"

namespace platform {

void ShareNotice::Show(const std::string& text) {
    rt::Runtime* runtime = rt::Runtime::Current();
    if (!runtime) return;
    ShareNotice* notice = nullptr;
    if (rt::GameObject* found = runtime->Find(ObjectName)) notice = found->GetComponent<ShareNotice>();
    if (!notice) {
        rt::GameObject* root = runtime->CreateObject(std::string(ObjectName));
        runtime->DontDestroyOnLoad(root);
        root->AddComponent<rt::Panel>(Depth);
        notice = root->AddComponent<ShareNotice>();
        notice->Build();
    }
    notice->m_label->SetText(text);
    notice->m_view->SetActive(true);
    // A second text during the countdown replaces the first and gets the full time again.
    notice->m_left = ShownSeconds;
    runtime->WakeIn(0);
}

// Returns a reference, so the case before Build needs a static empty string to refer to.
const std::string& ShareNotice::Text() const {
    static const std::string none;
    return m_label ? m_label->Text() : none;
}

void ShareNotice::Build() {
    m_view = ui::Node(&GetGameObject(), "View", 0, 480, 640, 90);
    ui::Box(m_view, "BG", ui::sprite::Panel, 0, 0, 640, 90, ui::color::NavyLight);
    m_label = ui::Text(m_view, "Text", "", 0, 0, 600, 80, ui::text::Body, ui::color::White);
    m_view->SetActive(false);
}

// With 2.5 seconds left, a frame of 0.5 leaves 2.0 and asks to be woken after that.
void ShareNotice::Update() {
    if (m_left <= 0) return;
    m_left -= GetRuntime().DeltaTime();
    if (m_left <= 0)
        m_view->SetActive(false);
    else
        GetRuntime().WakeIn(m_left);
}

}  // namespace platform
