/*
 * Finds the popup layer's handler by tag and forwards requests to the one message box it refers
 * to.
 */
#include "ui/UIHandler_MsgBox.h"

#include "runtime/Shared.h"
#include "shell/SW_TAG.h"

UIHandler_MsgBox* UIHandler_MsgBox::Get() {
    return rt::TaggedComponent<UIHandler_MsgBox>(SW_TAG::UIROOT_POPUP);
}

void UIHandler_MsgBox::SetConfirmBox(const std::string& title, const std::string& message,
                                     UIComMessageBox::Callback confirmEvent) {
    // The reference is weak, so it is checked on each request; if the box is gone, the callback is
    // discarded without being run.
    if (UIComMessageBox* box = m_msgBox.Get()) box->SetConfirmBox(title, message, std::move(confirmEvent));
}

void UIHandler_MsgBox::SetMessageBox(const std::string& title, const std::string& message,
                                     UIComMessageBox::Callback okEvent,
                                     UIComMessageBox::Callback cancelEvent) {
    if (UIComMessageBox* box = m_msgBox.Get())
        box->SetMessageBox(title, message, std::move(okEvent), std::move(cancelEvent));
}
