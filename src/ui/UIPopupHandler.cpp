#include "ui/UIPopupHandler.h"

#include "runtime/Panel.h"
#include "runtime/Shared.h"
#include "shell/DebugUtil.h"
#include "shell/SW_TAG.h"
#include "shell/Util.h"

namespace {

// The drawing depth of the nearest panel above the popup: popups of a scene may sit on
// different depths (the match's own popups above the layer's).
int DrawDepth(const IUIPopup& popup) {
    const rt::Panel* panel = popup.GetGameObject().GetComponentInParent<rt::Panel>();
    // A popup with no panel above it counts as depth 0.
    return panel ? panel->Depth() : 0;
}

// Puts a popup above every other popup of its layer: popups draw (and take taps) in tree order
// within their panel, so the popup and each holder up to that panel become the last of their
// siblings. The message box and the overlays sit on panels of their own above the popups.
void RaiseToTop(rt::GameObject& object) {
    for (rt::GameObject* at = &object; at->Parent(); at = at->Parent()) {
        at->SetSiblingIndex(at->Parent()->ChildCount());
        if (at->Parent()->GetComponent<rt::Panel>()) break;
    }
}

}  // namespace

UIPopupHandler* UIPopupHandler::Get() {
    return rt::TaggedComponent<UIPopupHandler>(SW_TAG::UIROOT_POPUP);
}

void UIPopupHandler::AddPopup(IUIPopup* popup) {
    if (popup) m_popupList.emplace_back(popup);
}

// Returns the first registered popup of the kind, so when a scene holds several, the others are
// reached only through the pointer overloads.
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
    return OpenPopup(popup, std::move(closeCallback));
}

IUIPopup* UIPopupHandler::OpenPopup(IUIPopup* popup, IUIPopup::OnCloseCallback closeCallback) {
    if (!popup) return nullptr;
    RaiseToTop(popup->GetGameObject());
    Util::SetActiveObject(&popup->GetGameObject(), true);
    popup->OnOpenPopup(std::move(closeCallback));
    m_openPopupList.emplace_back(popup);
    return popup;
}

void UIPopupHandler::ClosePopup(POPUP_TYPE type) {
    ClosePopup(GetPopup(type));
}

// A popup that is not in the open list is still treated as closing: its stored callback, if any,
// runs and its object is hidden.
void UIPopupHandler::ClosePopup(IUIPopup* popup) {
    if (!popup) return;
    for (auto it = m_openPopupList.begin(); it != m_openPopupList.end(); ++it) {
        if (it->Is(popup)) {
            m_openPopupList.erase(it);
            // The erase invalidates the iterator, so the loop must not go on.
            break;
        }
    }
    popup->OnClosePopup();
    Util::SetActiveObject(&popup->GetGameObject(), false);
}

bool UIPopupHandler::CloseLastPopup() {
    IUIPopup* top = nullptr;
    int topDepth = 0;
    for (auto& ref : m_openPopupList) {
        IUIPopup* popup = ref.Get();
        if (!popup) continue;
        const int depth = DrawDepth(*popup);
        // With >= a later entry wins a tie. Depths 100, 200, 100 pick the second popup, while 100,
        // 100 pick the newer one. The test of top lets the first live popup in whatever its depth.
        if (!top || depth >= topDepth) {
            top = popup;
            topDepth = depth;
        }
    }
    if (!top || !top->EnableCloseWithBackButton()) return false;
    // The key counts as used here even though the registry closes nothing itself.
    if (top->HandleBackButton()) return true;
    ClosePopup(top);
    return true;
}

void UIPopupHandler::CloseAllPopup() {
    // A close callback may open another popup; close the ones open now and keep the rest.
    auto closing = std::move(m_openPopupList);
    m_openPopupList.clear();
    for (auto& ref : closing) {
        // Checked for each entry in turn, since an earlier callback may have destroyed a later
        // popup. A repeated entry does no harm: its callback has already been taken out.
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
