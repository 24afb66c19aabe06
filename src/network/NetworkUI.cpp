#include "network/NetworkUI.h"

#include "lobby/UIHandler_LoadingPopup.h"
#include "lobby/UIHandler_MsgBox.h"

std::string NetworkUI::Text(std::string_view key) {
    // TODO(localisation): LocalizeManager::GetTXT(key) once the texts are loaded.
    return std::string(key);
}

void NetworkUI::ConfirmBox(const std::string& title, const std::string& message, std::function<void()> onConfirm) {
    if (UIHandler_MsgBox* box = UIHandler_MsgBox::Get()) box->SetConfirmBox(title, message, std::move(onConfirm));
}

void NetworkUI::ShowLoading() {
    if (auto* overlays = UIHandler_LoadingPopup::Get()) overlays->ShowLoadingPopup();
}
void NetworkUI::CloseLoading() {
    if (auto* overlays = UIHandler_LoadingPopup::Get()) overlays->CloseLoadingPopup();
}
void NetworkUI::ShowLoadingSmall() {
    if (auto* overlays = UIHandler_LoadingPopup::Get()) overlays->ShowLoadingPopup_Small();
}
void NetworkUI::CloseLoadingSmall() {
    if (auto* overlays = UIHandler_LoadingPopup::Get()) overlays->CloseLoadingPopup_Small();
}
