#include "ui/UIPopupHandler.h"

#include "runtime/TaggedCache.h"
#include "shell/DebugUtil.h"
#include "shell/SW_TAG.h"
#include "shell/Util.h"

UIPopupHandler* UIPopupHandler::Get() {
    static rt::TaggedCache<UIPopupHandler> em(SW_TAG::UIROOT_POPUP);
    return em.Get();
}

void UIPopupHandler::AddPopup(IUIPopup* popup) {
    if (popup) m_popupList.emplace_back(popup);
}

IUIPopup* UIPopupHandler::GetPopup(POPUP_TYPE type) {
    for (auto& ref : m_popupList) {
        if (IUIPopup* popup = ref.Get(); popup && popup->GetPopupType() == type) return popup;
    }
    return nullptr;
}

IUIPopup* UIPopupHandler::GetOpenPopup(POPUP_TYPE type) {
    for (auto& ref : m_openPopupList) {
        if (IUIPopup* popup = ref.Get(); popup && popup->GetPopupType() == type) return popup;
    }
    return nullptr;
}

IUIPopup* UIPopupHandler::OpenPopup(POPUP_TYPE type, IUIPopup::OnCloseCallback closeCallback) {
    IUIPopup* popup = GetPopup(type);
    if (!popup) {
        DebugUtil::Warning(" CAN NOT FIND POPUP TYPE : {0}", type);
        return nullptr;
    }
    Util::SetActiveObject(&popup->GetGameObject(), true);
    popup->OnOpenPopup(std::move(closeCallback));
    m_openPopupList.emplace_back(popup);
    return popup;
}

void UIPopupHandler::ClosePopup(POPUP_TYPE type) {
    IUIPopup* popup = GetPopup(type);
    if (!popup) return;
    for (auto it = m_openPopupList.begin(); it != m_openPopupList.end(); ++it) {
        if (it->Is(popup)) {
            m_openPopupList.erase(it);
            break;
        }
    }
    popup->OnClosePopup();
    Util::SetActiveObject(&popup->GetGameObject(), false);
}

bool UIPopupHandler::CloseLastPopup() {
    for (auto it = m_openPopupList.rbegin(); it != m_openPopupList.rend(); ++it) {
        IUIPopup* popup = it->Get();
        if (popup && popup->EnableCloseWithBackButton()) {
            ClosePopup(popup->GetPopupType());
            return true;
        }
    }
    return false;
}

void UIPopupHandler::CloseAllPopup() {
    // A close callback may open another popup; close the ones open now and keep the rest.
    auto closing = std::move(m_openPopupList);
    m_openPopupList.clear();
    for (auto& ref : closing) {
        if (IUIPopup* popup = ref.Get()) {
            popup->OnClosePopup();
            Util::SetActiveObject(&popup->GetGameObject(), false);
        }
    }
}

std::vector<IUIPopup*> UIPopupHandler::OpenPopups() const {
    std::vector<IUIPopup*> out;
    for (auto& ref : m_openPopupList) {
        if (IUIPopup* popup = ref.Get()) out.push_back(popup);
    }
    return out;
}
