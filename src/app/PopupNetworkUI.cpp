#include "app/PopupNetworkUI.h"

#include <memory>

#include "engine/IngameManager.h"
#include "network/NetworkHandler.h"
#include "shell/MainUserDataInfo.h"
#include "shell/SceneControlManager.h"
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

void PopupNetworkUI::ConnectionLost() {
    SceneControlManager& scenes = SceneControlManager::Get();
    const SCENE_TYPE scene = scenes.CurrentSceneType();
    // The sign-in reports its own failures and starts again from its panel.
    if (scene == SCENE_TYPE::Scene_Init || scene == SCENE_TYPE::Scene_Login) return;
    if (scene != SCENE_TYPE::Scene_Lobby && scene != SCENE_TYPE::Scene_Matching && IngameManager::Exists()) {
        const RoomInfo* room = IngameManager::Get().GetRoomInfo();
        if (!room || IngameVariables::IsLocalType(room->type)) return;
    }
    CloseLoading();
    CloseLoadingSmall();
    ConfirmBox(Text("Error"), Text("Server_Socket_Error"), [] {
        if (NetworkHandler* network = NetworkHandler::Get()) network->Close_Socket();
        if (MainUserDataInfo* user = MainUserDataInfo::Get()) user->isReLoginReq = true;
        SceneControlManager::Get().ChangeScene(SCENE_TYPE::Scene_Login);
    });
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
