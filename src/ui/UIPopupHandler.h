#pragma once
// The registry of a scene's popups, on the popup layer's root (tag "uiroot_popup"). It keeps
// the order in which popups were opened, so the back key closes the newest one.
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
    // Closes the newest open popup that allows the back key; false when there was none.
    bool CloseLastPopup();
    void CloseAllPopup();

    // Open popups, oldest first (an entry may repeat: opening an open popup adds it again).
    std::vector<IUIPopup*> OpenPopups() const;

    std::vector<rt::WeakRef<IUIPopup>> m_popupList;
    std::vector<rt::WeakRef<IUIPopup>> m_openPopupList;
};
