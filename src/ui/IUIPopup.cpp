#include "ui/IUIPopup.h"

void IUIPopup::OnClosePopup() {
    // Taken out first: the callback may open this popup again and store a new one.
    OnCloseCallback callback = std::move(m_closeCallback);
    m_closeCallback = nullptr;
    if (callback) callback();
}
