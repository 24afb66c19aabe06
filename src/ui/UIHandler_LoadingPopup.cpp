/*
 * Switches the two loading overlays on and off through weak references that the layer's builder
 * fills in; the overlays are independent of each other.
 */
#include "ui/UIHandler_LoadingPopup.h"

#include "runtime/Shared.h"
#include "shell/SW_TAG.h"
#include "shell/Util.h"

UIHandler_LoadingPopup* UIHandler_LoadingPopup::Get() {
    return rt::TaggedComponent<UIHandler_LoadingPopup>(SW_TAG::UIROOT_POPUP);
}

void UIHandler_LoadingPopup::ShowLoadingPopup() {
    Util::SetActiveObject(m_loadingPopup.Get(), true);
}
void UIHandler_LoadingPopup::CloseLoadingPopup() {
    Util::SetActiveObject(m_loadingPopup.Get(), false);
}
void UIHandler_LoadingPopup::ShowLoadingPopup_Small() {
    Util::SetActiveObject(m_loadingPopupSmall.Get(), true);
}
void UIHandler_LoadingPopup::CloseLoadingPopup_Small() {
    Util::SetActiveObject(m_loadingPopupSmall.Get(), false);
}

// Reads the overlay's own switch, not its parents' state, so it stays true while the layer is
// hidden. An overlay that is gone counts as not shown.
bool UIHandler_LoadingPopup::IsLoadingShown() const {
    rt::GameObject* overlay = m_loadingPopup.Get();
    return overlay && overlay->ActiveSelf();
}

bool UIHandler_LoadingPopup::IsSmallLoadingShown() const {
    rt::GameObject* overlay = m_loadingPopupSmall.Get();
    return overlay && overlay->ActiveSelf();
}
