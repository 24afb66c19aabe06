#include "app/PopupNetworkUI.h"

#include <memory>

#include "engine/IngameManager.h"
#include "lobby/LoginState.h"
#include "lobby/Scene_Login.h"
#include "network/NetworkHandler.h"
#include "shell/MainUserDataInfo.h"
#include "shell/SceneControlManager.h"
#include "ui/UIHandler_LoadingPopup.h"
#include "ui/UIHandler_MsgBox.h"
#include "ui/UIPopupHandler.h"

void PopupNetworkUI::ConfirmBox(const std::string& title, const std::string& message,
                                std::function<void()> onConfirm) {
    if (UIHandler_MsgBox* box = UIHandler_MsgBox::Get()) {
        box->SetConfirmBox(title, message, std::move(onConfirm));
        return;
    }
    SilentNetworkUI::ConfirmBox(title, message, std::move(onConfirm));
}

namespace {

enum class MatchKind { None, Local, Online };

MatchKind CurrentMatch(SCENE_TYPE scene) {
    if (scene == SCENE_TYPE::Scene_Init || scene == SCENE_TYPE::Scene_Login ||
        scene == SCENE_TYPE::Scene_Lobby || scene == SCENE_TYPE::Scene_Matching || !IngameManager::Exists())
        return MatchKind::None;
    const RoomInfo* room = IngameManager::Get().GetRoomInfo();
    if (!room) return MatchKind::None;
    return IngameVariables::IsLocalType(room->type) ? MatchKind::Local : MatchKind::Online;
}

LoginState* CurrentLoginState() {
    auto* login = dynamic_cast<Scene_Login*>(SceneControlManager::Get().m_curScene());
    return login ? dynamic_cast<LoginState*>(login->m_states[std::size_t(Scene_Login::LOGINSTATE::LOGIN)])
                 : nullptr;
}

// Back to the sign-in with everything stored as it was: the login scene signs in again by the
// stored method.
void BackToSignIn() {
    NetworkHandler* network = NetworkHandler::Get();
    if (network) network->Close_Socket();
    if (SceneControlManager::Get().CurrentSceneType() == SCENE_TYPE::Scene_Login) {
        // A fresh connection object for the next try, as on entering the login state.
        if (network) network->Initialize();
        if (UIPopupHandler* popups = UIPopupHandler::Get()) popups->ClosePopup(POPUP_TYPE::SET_PROFILE);
        if (LoginState* state = CurrentLoginState()) state->ShowSignInControls();
        return;
    }
    if (MainUserDataInfo* user = MainUserDataInfo::Get()) user->isReLoginReq = true;
    SceneControlManager::Get().ChangeScene(SCENE_TYPE::Scene_Login);
}

}  // namespace

void PopupNetworkUI::ConnectionLost() {
    NetworkHandler* network = NetworkHandler::Get();
    if (network && network->Resuming()) return ResumeFailed();
    // Quietly, once: the player hears of it only if this fails.
    if (network && network->BeginResume()) return;
    ResumeFailed();
}

void PopupNetworkUI::ResumeFailed() {
    if (NetworkHandler* network = NetworkHandler::Get()) network->EndResume();
    const SCENE_TYPE scene = SceneControlManager::Get().CurrentSceneType();
    if (scene == SCENE_TYPE::Scene_Init) return;
    const MatchKind match = CurrentMatch(scene);
    if (match == MatchKind::Local) {
        // The match needs no server; its result waits for the next sign-in.
        m_lostInLocalMatch = true;
        return;
    }
    CloseLoading();
    CloseLoadingSmall();
    // A server gone in the middle of a match returns every stake when it starts again.
    ConfirmBox(Text("Error"), Text(match == MatchKind::Online ? "Connection_Lost_Match" : "Connection_Lost"),
               [] { BackToSignIn(); });
}

void PopupNetworkUI::OnFrame() {
    if (!m_lostInLocalMatch || SceneControlManager::Get().CurrentSceneType() != SCENE_TYPE::Scene_Lobby)
        return;
    m_lostInLocalMatch = false;
    // Back in the lobby, which needs the server: one more quiet attempt first.
    NetworkHandler* network = NetworkHandler::Get();
    if (network && network->SignedIn()) return;
    if (network && network->BeginResume()) return;
    ResumeFailed();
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
