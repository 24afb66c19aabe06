/*
 * Entering the state shows a loading text and has PatchProc fetch the configuration; PatchProc
 * comes back through Done_LoadCDN, which turns the service status into either the login or a
 * message box. SetState carries out the two steps, the load and the change to the login. The
 * configuration object belongs to ConfigManager and is read here, apart from the channel server,
 * which check mode replaces.
 */
#include "lobby/PatchState.h"

#include "lobby/LoginSettings.h"
#include "lobby/PatchProc.h"
#include "lobby/Scene_Login.h"
#include "lobby/UIScene_Login.h"
#include "match_ui/MatchExit.h"
#include "match_ui/MatchUIBuilder.h"
#include "shell/ConfigManager.h"
#include "shell/DebugUtil.h"
#include "shell/SceneControlManager.h"
#include "shell/StringUtil.h"
#include "ui/UIHandler_MsgBox.h"

namespace {

// Without a message box the text goes to the log and onConfirm is not called.
void QuitBox(const std::string& title, const std::string& message, std::function<void()> onConfirm) {
    if (UIHandler_MsgBox* box = UIHandler_MsgBox::Get()) {
        box->SetConfirmBox(title, message, std::move(onConfirm));
        return;
    }
    DebugUtil::Warning("{0} : {1}", title, message);
}

}  // namespace

void PatchState::EnterState() {
    ILoginState::EnterState();
    if (UIScene_Login* view = GetLoginUI()) view->SetStatus(ui::Txt("Common_Loading", "Loading..."));
    SetState(State::LoadTable);
}

void PatchState::ExitState() {
    ILoginState::ExitState();
}

void PatchState::SetState(State state) {
    DebugUtil::Warning("PatchState - SetState {0} ", EnumUtil::Name(state));
    switch (state) {
        case State::LoadTable:
            // Done_LoadCDN can run inside this call: PatchProc reports at once when there is no
            // ConfigManager.
            if (m_patchProc) m_patchProc->LoadCDN();
            break;
        case State::GotoLogin:
            // The download may end after the scene has changed; the request is then dropped.
            if (m_sceneLogin && SceneControlManager::Get().CurrentSceneType() == SCENE_TYPE::Scene_Login)
                m_sceneLogin->SetState(Scene_Login::LOGINSTATE::LOGIN);
            break;
    }
}

void PatchState::Done_LoadCDN() {
    ConfigManager* config = ConfigManager::Get();
    // A missing manager or missing data counts as DOWNLOAD_FAILED, so the inspection and check
    // mode branches can use config->mCDNData without testing it again.
    const int status = config && config->mCDNData ? config->mCDNData->ServiceStatus
                                                  : static_cast<int>(SERVICE_STATUS::DOWNLOAD_FAILED);
    DebugUtil::Log("Done_LoadCDN : ServiceStatus {0}", status);
    if (UIScene_Login* view = GetLoginUI()) view->SetStatus("");
    switch (static_cast<SERVICE_STATUS>(status)) {
        case SERVICE_STATUS::RUNNING:
            SetState(State::GotoLogin);
            return;
        case SERVICE_STATUS::INSPECTION:
            QuitBox(ui::Txt("Instpection", "Maintenance"),
                    StringUtil::Format(ui::Txt("InstpectionContent", "Maintenance: {0}"),
                                       config->mCDNData->ServiceCheckTime),
                    [] { MatchExit::ApplicationQuit(); });
            return;
        case SERVICE_STATUS::NEED_UPDATE: {
            // Copied into the button's callback, so pressing it does not reach back into the
            // scene. An empty function makes the button quit.
            std::function<void()> update =
                m_sceneLogin ? m_sceneLogin->Settings().goToStoreForUpdate : nullptr;
            QuitBox(ui::Txt("Alert", "Notice"), ui::Txt("NeedUpdate", "Please update the game."), [update] {
                if (update)
                    update();
                else
                    MatchExit::ApplicationQuit();
            });
            return;
        }
        case SERVICE_STATUS::CHECK_MODE:
            // Replaced before the login state is entered, so the login already finds the check
            // server.
            config->mCDNData->ChannelServer = config->mCDNData->CheckServer;
            SetState(State::GotoLogin);
            return;
        case SERVICE_STATUS::DOWNLOAD_FAILED:
        default:
            // A status this build does not know is no permission to play: treated as a failed download.
            QuitBox(ui::Txt("Error", "Error"), ui::Txt("ErrorCDN", "The game data could not be downloaded."),
                    [] { MatchExit::ApplicationQuit(); });
            return;
    }
}
