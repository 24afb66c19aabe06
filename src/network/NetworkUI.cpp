/*
 * Looks up localised texts and passes the connection's boxes and loading overlays on to the popup
 * handlers. Each call fetches its handler afresh through Get and keeps no pointer, so it follows
 * whichever popup layer exists at that moment.
 */
#include "network/NetworkUI.h"

#include "shell/LocalizeManager.h"
#include "ui/UIHandler_LoadingPopup.h"
#include "ui/UIHandler_MsgBox.h"

std::string NetworkUI::Text(std::string_view key) {
    // A key without a text shows as itself rather than as an empty box.
    std::string text = LocalizeManager::TXT(key);
    return text.empty() ? std::string(key) : text;
}

void NetworkUI::ConfirmBox(const std::string& title, const std::string& message,
                           std::function<void()> onConfirm) {
    // Without a box, onConfirm is destroyed unrun, so nothing essential may depend on it alone.
    if (UIHandler_MsgBox* box = UIHandler_MsgBox::Get())
        box->SetConfirmBox(title, message, std::move(onConfirm));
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
