#pragma once
// The client's scenes from start-up to the lobby, and the persistent user object.
//
//     ClientScenes::CreateUserObject(runtime);          // "game_info": user model, platform, handler
//     ClientScenes::Register(runtime, settings);        // Scene_Init, Scene_Login, Scene_Lobby, matches
//     runtime.LoadScene("Scene_Init");
#include "lobby/LoginSettings.h"

namespace rt {
class GameObject;
class Runtime;
}  // namespace rt

namespace ClientScenes {
// The object tagged "game_info" with MainUserDataInfo, PlatformManager and the account messages'
// handler; the channel requests take the login type, platform id and account id from them.
rt::GameObject* CreateUserObject(rt::Runtime& runtime);
void Register(rt::Runtime& runtime, LoginSettings settings);
}  // namespace ClientScenes
