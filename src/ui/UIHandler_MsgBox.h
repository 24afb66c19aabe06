#pragma once
// The way every part of the client shows a message box. Lives on the popup layer's root.
#include <string>

#include "ui/UIComMessageBox.h"

class UIHandler_MsgBox : public rt::Component {
public:
    static UIHandler_MsgBox* Get();

    // Both drop the request when the layer has no box.
    void SetConfirmBox(const std::string& title, const std::string& message,
                       UIComMessageBox::Callback confirmEvent = nullptr);
    void SetMessageBox(const std::string& title, const std::string& message,
                       UIComMessageBox::Callback okEvent = nullptr,
                       UIComMessageBox::Callback cancelEvent = nullptr);

    rt::WeakRef<UIComMessageBox> m_msgBox;
};
