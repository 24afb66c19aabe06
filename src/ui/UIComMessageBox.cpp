/*
 * Drives one reusable message box that is either a notice with Confirm or a question with OK and
 * Cancel. A Set call shows the box, fills in the texts, picks the visible buttons and stores the
 * callbacks for them. A click takes its callback out of the member, runs it if there is one and
 * hides the box. The views are held by weak references, so a label that is gone is skipped.
 */
#include "ui/UIComMessageBox.h"

#include "runtime/GameObject.h"
#include "runtime/Label.h"
#include "shell/LocalizeManager.h"
#include "shell/Util.h"

namespace {

// Button captions follow the language when the box is shown; the built caption stays without texts.
void Caption(rt::GameObject* button, std::string_view key) {
    // The caption is the child that MakeButton names "Label"; a missing button, child or label
    // ends in no change.
    rt::GameObject* node = button ? button->Find("Label") : nullptr;
    rt::Label* label = node ? node->GetComponent<rt::Label>() : nullptr;
    const std::string text = LocalizeManager::TXT(key);
    if (label && !text.empty()) label->SetText(text);
}

}  // namespace

void UIComMessageBox::SetTitleMessage(const std::string& title, const std::string& message) {
    if (rt::Label* label = m_labelTilte.Get()) label->SetText(title);
    if (rt::Label* label = m_lableMessage.Get()) label->SetText(message);
}

// A null confirmEvent is allowed: the button then just hides the box. The same holds for both
// events of SetMessageBox.
void UIComMessageBox::SetConfirmBox(const std::string& title, const std::string& message,
                                    Callback confirmEvent) {
    SetActiveBox(true);
    SetTitleMessage(title, message);
    Util::SetActiveObject(m_goBtnOk.Get(), false);
    Util::SetActiveObject(m_goBtnCancel.Get(), false);
    Util::SetActiveObject(m_goBtnConfirm.Get(), true);
    m_onClickConfirm = std::move(confirmEvent);
}

void UIComMessageBox::SetMessageBox(const std::string& title, const std::string& message, Callback okEvent,
                                    Callback cancelEvent) {
    SetActiveBox(true);
    SetTitleMessage(title, message);
    Util::SetActiveObject(m_goBtnOk.Get(), true);
    Util::SetActiveObject(m_goBtnCancel.Get(), true);
    Util::SetActiveObject(m_goBtnConfirm.Get(), false);
    m_onClickOk = std::move(okEvent);
    m_onClickCancel = std::move(cancelEvent);
}

void UIComMessageBox::SetActiveBox(bool value) {
    if (value) {
        Caption(m_goBtnOk.Get(), "Common_OK");
        Caption(m_goBtnCancel.Get(), "Common_Cancel");
        Caption(m_goBtnConfirm.Get(), "Common_OK");
    }
    Util::SetActiveObject(&GetGameObject(), value);
    // Hidden while its parent was hidden too: no OnDisable came, so forget here as well.
    if (!value) {
        m_onClickOk = nullptr;
        m_onClickCancel = nullptr;
        m_onClickConfirm = nullptr;
    }
}

// Asks about the whole hierarchy, so a box that is switched on inside a hidden layer does not
// count as shown.
bool UIComMessageBox::IsShown() const {
    return GetGameObject().ActiveInHierarchy();
}

void UIComMessageBox::OnClick_Ok() {
    RunAndHide(m_onClickOk);
}
void UIComMessageBox::OnClick_Cancel() {
    RunAndHide(m_onClickCancel);
}
void UIComMessageBox::OnClick_Confirm() {
    RunAndHide(m_onClickConfirm);
}

void UIComMessageBox::RunAndHide(Callback& callback) {
    // Moved out so that a callback that opens another box does not destroy itself mid-call.
    Callback run = std::move(callback);
    // A moved-from std::function is valid but unspecified, so it is emptied explicitly; a second
    // click then finds nothing to run.
    callback = nullptr;
    if (run) run();
    SetActiveBox(false);
}

// Also covers the box being hidden through a parent, when SetActiveBox is not called and stale
// callbacks would otherwise stay stored.
void UIComMessageBox::OnDisable() {
    m_onClickOk = nullptr;
    m_onClickCancel = nullptr;
    m_onClickConfirm = nullptr;
}
