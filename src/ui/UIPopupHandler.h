#pragma once
// The registry of a scene's popups, on the popup layer's root (tag "uiroot_popup"). It keeps
// the order in which popups were opened, so the back key closes the one drawn on top (the newest
// among those on the same drawing depth).
#include <vector>

#include "runtime/WeakRef.h"
#include "ui/IUIPopup.h"

class UIPopupHandler : public rt::Component {
public:
    static UIPopupHandler* Get();

    // Scene configuration: the popups this layer holds, hidden or shown.
    void AddPopup(IUIPopup* popup);

    IUIPopup* GetPopup(POPUP_TYPE type);
    IUIPopup* GetOpenPopup(POPUP_TYPE type);
    // The popup of a kind as its class, or null when absent or of another class.
    template <class T>
    T* GetPopup(POPUP_TYPE type) {
        return dynamic_cast<T*>(GetPopup(type));
    }

    IUIPopup* OpenPopup(POPUP_TYPE type, IUIPopup::OnCloseCallback closeCallback = nullptr);
    void ClosePopup(POPUP_TYPE type);
    // One popup of a kind a scene holds several of (the chance popup of each seat panel).
    IUIPopup* OpenPopup(IUIPopup* popup, IUIPopup::OnCloseCallback closeCallback = nullptr);
    void ClosePopup(IUIPopup* popup);
    // Closes the open popup drawn on top when it allows the back key; false when none is open or
    // the one on top does not let the back key close it.
    bool CloseLastPopup();
    void CloseAllPopup();

    // Open popups, oldest first (an entry may repeat: opening an open popup adds it again).
    std::vector<IUIPopup*> OpenPopups() const;

    std::vector<rt::WeakRef<IUIPopup>> m_popupList;
    std::vector<rt::WeakRef<IUIPopup>> m_openPopupList;
};
