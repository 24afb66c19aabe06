#include "app/PopupNetworkUI.h"

#include <memory>

#include "network/NetworkHandler.h"
#include "ui/UIHandler_LoadingPopup.h"
#include "ui/UIHandler_MsgBox.h"

void PopupNetworkUI::ConfirmBox(const std::string& title, const std::string& message,
                                std::function<void()> onConfirm) {
    if (UIHandler_MsgBox* box = UIHandler_MsgBox::Get()) {
        box->SetConfirmBox(title, message, std::move(onConfirm));
        return;
    }
    SilentNetworkUI::ConfirmBox(title, message, std::move(onConfirm));
}

void PopupNetworkUI::ShowLoading() {
    if (auto* overlays = UIHandler_LoadingPopup::Get()) overlays->ShowLoadingPopup();
}
void PopupNetworkUI::CloseLoading() {
    if (auto* overlays = UIHandler_LoadingPopup::Get()) overlays->CloseLoadingPopup();
}
void PopupNetworkUI::ShowLoadingSmall() {
    if (auto* overlays = UIHandler_LoadingPopup::Get()) overlays->ShowLoadingPopup_Small();
}
void PopupNetworkUI::CloseLoadingSmall() {
    if (auto* overlays = UIHandler_LoadingPopup::Get()) overlays->CloseLoadingPopup_Small();
}

rt::GameObject* PopupNetworkUI::CreateNetworkObject(rt::Runtime& runtime) {
    return NetworkHandler::CreateNetworkObject(runtime, std::make_unique<PopupNetworkUI>());
}
