/*
 * Looks up the popup handler, the current scene or the runtime's device at the moment of each call
 * and keeps no state of its own. When a pointer on the way is null, the request ends there, and
 * quitting has then only written its log line.
 */
#include "match_ui/MatchExit.h"

#include "runtime/Runtime.h"
#include "shell/DebugUtil.h"
#include "shell/SceneControlManager.h"
#include "ui/UIPopupHandler.h"

namespace MatchExit {

void RequestExitPopup() {
    if (UIPopupHandler* popups = UIPopupHandler::Get()) popups->OpenPopup(POPUP_TYPE::EXITGAME_AD);
}

void StageGotoLobby() {
    IBaseScene* scene = SceneControlManager::Get().m_curScene();
    if (scene && IBaseScene::IsStageScene(scene->GetSceneType())) scene->RequestLeaveToLobby();
}

void ApplicationQuit() {
    DebugUtil::Log("ApplicationQuit");
    if (rt::Runtime* runtime = rt::Runtime::Current())
        if (rt::IDevice* device = runtime->Device()) device->Quit();
}

bool InMatchScene() {
    return IBaseScene::IsStageScene(SceneControlManager::Get().CurrentSceneType());
}

}  // namespace MatchExit
