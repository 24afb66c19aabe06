#include "lobby/ClientScenes.h"

#include "lobby/FriendManager.h"
#include "lobby/LoginState.h"
#include "lobby/LogoState.h"
#include "lobby/PatchProc.h"
#include "lobby/PatchState.h"
#include "lobby/PictureLoader.h"
#include "lobby/RewardMessageHandler.h"
#include "lobby/Scene_Init.h"
#include "lobby/Scene_Lobby.h"
#include "lobby/Scene_Login.h"
#include "lobby/UIPopup_ConnectAccount.h"
#include "lobby/UIPopup_DailyBonus.h"
#include "lobby/UIPopup_FriendGameInvite.h"
#include "lobby/UIPopup_FriendsInfo.h"
#include "lobby/UIPopup_MultiModeGuide.h"
#include "lobby/UIPopup_Option.h"
#include "lobby/UIPopup_PrivacyPolicy.h"
#include "lobby/UIPopup_RewardCrystalResult.h"
#include "lobby/UIPopup_SelectLanguage.h"
#include "lobby/UIPopup_SetProfile.h"
#include "lobby/UIPopup_Spin.h"
#include "lobby/UIPopup_SpinResult.h"
#include "lobby/UIPopup_Statistics.h"
#include "lobby/UIPopup_Store.h"
#include "lobby/UIScene_Lobby.h"
#include "lobby/UIScene_Login.h"
#include "lobby/UserMessageHandler.h"
#include "match_ui/MatchScreen.h"
#include "match_ui/MatchSetupPopups.h"
#include "match_ui/OnlinePopups.h"
#include "match_ui/RoomMessageHandler.h"
#include "match_ui/UIPopup_ExitGameAD.h"
#include "network/Channel_Sender.h"
#include "network/MainMessageHandler.h"
#include "runtime/Runtime.h"
#include "runtime/Shared.h"
#include "shell/LocalizeManager.h"
#include "shell/MainUserDataInfo.h"
#include "shell/PlatformManager.h"
#include "shell/SW_TAG.h"
#include "ui/PopupLayer.h"

namespace {

// The SCENE tag is how other code reaches the scene component: FriendManager, for example, finds
// Scene_Lobby through it to get at the banner.
rt::GameObject* SceneObject(rt::Runtime& runtime, const char* name) {
    rt::GameObject* scene = runtime.CreateObject(name);
    scene->SetTag(std::string(SW_TAG::SCENE));
    return scene;
}

// Builds the view first, then the states, then the popups, because the account popup's callbacks
// need the login state to exist already.
void BuildLogin(rt::Runtime& runtime, const LoginSettings& settings) {
    rt::GameObject* root = SceneObject(runtime, "Scene_Login");
    auto* scene = root->AddComponent<Scene_Login>();
    scene->SetSettings(settings);
    scene->m_loginUI = UIScene_Login::Create(root);
    rt::GameObject* states = runtime.CreateObject("LoginProcess", root);
    states->SetTag(std::string(SW_TAG::LOGIN_PROCESS));
    auto* logo = states->AddComponent<LogoState>();
    auto* patch = states->AddComponent<PatchState>();
    auto* proc = states->AddComponent<PatchProc>();
    auto* login = states->AddComponent<LoginState>();
    // PatchState and PatchProc need each other, so the two are linked here once both components
    // exist.
    patch->m_patchProc = proc;
    proc->m_patchState = patch;
    // The states in the order logo, patch, login. PatchProc is left out because it is reached
    // through PatchState and is not a state of its own.
    scene->m_states = {logo, patch, login};

    PopupLayer layer = PopupLayer::Create(runtime);
    UIPopup_SetProfile::Create(layer);
    auto* account = UIPopup_ConnectAccount::Create(layer);
    // These three callbacks keep a raw pointer to the login state, so the popup must not call them
    // once the LoginProcess object is gone.
    account->m_loginSocialGuestProc = [login] { login->LoginSocial_Guest(); };
    account->m_loginSocialProc = [login] { login->LoginSocial(); };
    account->m_loginSocialFaceBookProc = [login] { login->LoginSocial_FaceBook(); };
    UIPopup_PrivacyPolicy::Create(layer);
    UIPopup_SelectLanguage::Create(layer);
    UIPopup_ExitGameAD::Create(layer);
}

void BuildLobby(rt::Runtime& runtime) {
    rt::GameObject* root = SceneObject(runtime, "Scene_Lobby");
    auto* scene = root->AddComponent<Scene_Lobby>();
    PopupLayer layer = PopupLayer::Create(runtime);
    MatchSetupPopups::Create(layer);
    OnlinePopups::Create(layer);
    UIPopup_SetProfile::Create(layer);
    UIPopup_FriendsInfo::Create(layer);
    UIPopup_FriendGameInvite::Create(layer);
    UIPopup_DailyBonus::Create(layer);
    UIPopup_Spin::Create(layer);
    UIPopup_SpinResult::Create(layer);
    UIPopup_RewardResult::Create(layer);
    UIPopup_RewardCrystalResult::Create(layer);
    UIPopup_Store::Create(layer);
    UIPopup_Statistics::Create(layer);
    UIPopup_Option::Create(layer);
    UIPopup_MultiModeGuide::Create(layer);
    UIPopup_ExitGameAD::Create(layer);
    // After the popups, so the view knows which buttons have theirs.
    UIScene_Lobby::Create(root, scene);
}

}  // namespace

rt::GameObject* ClientScenes::CreateUserObject(rt::Runtime& runtime) {
    rt::GameObject* info = runtime.CreateObject("game_info");
    info->SetTag(std::string(SW_TAG::GAME_INFO));
    runtime.DontDestroyOnLoad(info);
    auto* user = info->AddComponent<MainUserDataInfo>();
    user->m_requestRejoinState = [] {
        if (Channel_Sender* sender = Channel_Sender::Get()) sender->ROOM_PLAY_INFO_ALL();
    };
    info->AddComponent<PlatformManager>();
    // The texts follow the language chosen in the options.
    if (LocalizeManager* texts = LocalizeManager::Get())
        texts->SetLanguageQuery([] {
            const PlatformManager* p = PlatformManager::Get();
            return p ? p->GetLanguageType() : SystemLanguage::English;
        });
    info->AddComponent<UserMessageHandler>();
    info->AddComponent<RoomMessageHandler>();
    // After the user model's handler: the counts are stored before a reward popup reads them.
    info->AddComponent<RewardMessageHandler>();
    // The buddy list and the picture downloads live as long as the application object.
    if (rt::GameObject* manager = runtime.FindWithTag(SW_TAG::MANAGER)) {
        // The main-thread queue that platform kits post to (the rewarded videos' results).
        if (!manager->GetComponent<MainMessageHandler>()) manager->AddComponent<MainMessageHandler>();
        manager->AddComponent<FriendManager>();
        manager->AddComponent<PictureLoader>();
    }
    if (Channel_Sender* sender = Channel_Sender::Get()) {
        sender->m_sources.lastLoginType = [] {
            const PlatformManager* platform = PlatformManager::Get();
            return static_cast<std::uint8_t>(platform ? platform->SignInType() : PLATFORM_LOGINTYPE::NONE);
        };
        sender->m_sources.platformUserId = [] {
            const PlatformManager* platform = PlatformManager::Get();
            return platform ? platform->m_platformUserID : std::string();
        };
        sender->m_sources.userUid = [] {
            const MainUserDataInfo* user = MainUserDataInfo::Get();
            return user ? user->m_basicInfo.iUid : 0;
        };
    }
    return info;
}

// The settings are copied into the login builder, so the caller's object need not outlive this
// call, and each load of Scene_Login starts from the same values.
void ClientScenes::Register(rt::Runtime& runtime, LoginSettings settings) {
    runtime.RegisterScene("Scene_Init",
                          [](rt::Runtime& rt) { SceneObject(rt, "Scene_Init")->AddComponent<Scene_Init>(); });
    runtime.RegisterScene("Scene_Login", [settings](rt::Runtime& rt) { BuildLogin(rt, settings); });
    runtime.RegisterScene("Scene_Lobby", BuildLobby);
    RegisterMatchUIScenes(runtime);
}
