#pragma once
// The base of every popup: a view component living, hidden, in its scene's popup layer and shown
// and hidden by UIPopupHandler.
#include <functional>

#include "runtime/Component.h"
#include "ui/POPUP_TYPE.h"

class IUIPopup : public rt::Component {
public:
    using OnCloseCallback = std::function<void()>;

    // The popup's kind; a popup that does not name its own reports __MAX__.
    virtual POPUP_TYPE GetPopupType() { return POPUP_TYPE::__MAX__; }
    virtual bool EnableCloseWithBackButton() { return true; }
    // The back key on this popup: true when the popup answered it itself (as its own close
    // button does, with what that sends); false lets the registry simply close it.
    virtual bool HandleBackButton() { return false; }
    // Overrides call the base first, then fill their view.
    virtual void OnOpenPopup(OnCloseCallback closeCallback) { m_closeCallback = std::move(closeCallback); }

    // Runs the stored close callback once, then forgets it.
    void OnClosePopup();

    OnCloseCallback m_closeCallback;
};
