#pragma once
// The one message box of a popup layer: a notice with a confirm button, or a question with OK
// and cancel. Not a popup: it is not in the open list, so the back key passes it by.
#include <functional>
#include <string>

#include "runtime/Component.h"
#include "runtime/WeakRef.h"

namespace rt {
class Label;
}

class UIComMessageBox : public rt::Component {
public:
    using Callback = std::function<void()>;

    void SetTitleMessage(const std::string& title, const std::string& message);
    void SetConfirmBox(const std::string& title, const std::string& message, Callback confirmEvent);
    void SetMessageBox(const std::string& title, const std::string& message, Callback okEvent,
                       Callback cancelEvent);
    // Shows or hides the box; hiding forgets all three callbacks.
    void SetActiveBox(bool value);
    bool IsShown() const;

    void OnClick_Ok();
    void OnClick_Cancel();
    void OnClick_Confirm();

    Callback m_onClickOk;
    Callback m_onClickCancel;
    Callback m_onClickConfirm;
    rt::WeakRef<rt::Label> m_labelTilte;
    rt::WeakRef<rt::Label> m_lableMessage;
    rt::WeakRef<rt::GameObject> m_goBtnOk;
    rt::WeakRef<rt::GameObject> m_goBtnCancel;
    rt::WeakRef<rt::GameObject> m_goBtnConfirm;

protected:
    void OnDisable() override;

private:
    void RunAndHide(Callback& callback);
};
