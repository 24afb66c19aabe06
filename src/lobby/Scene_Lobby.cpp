#include "lobby/Scene_Lobby.h"

#include "lobby/FriendManager.h"
#include "lobby/LobbyStartOptions.h"
#include "lobby/RewardVideo.h"
#include "lobby/UIPopup_DailyBonus.h"
#include "lobby/UIPopup_RewardResult.h"
#include "lobby/UIPopup_SpinResult.h"
#include "lobby/UIPopup_Store.h"
#include "match_ui/MatchExit.h"
#include "network/Channel_Sender.h"
#include "platform/PlatformConfig.h"
#include "platform/ShareUsingManger.h"
#include "platform/SocialArchieveManager.h"
#include "platform/SocialServiceManager.h"
#include "runtime/IDevice.h"
#include "runtime/Runtime.h"
#include "shell/MainUserDataInfo.h"
#include "shell/SoundManager.h"
#include "shell/Util.h"
#include "ui/UIPopupHandler.h"

namespace {

// A configured address in the device's browser or store; none configured opens nothing.
void OpenLink(const std::string& url) {
    rt::Runtime* runtime = rt::Runtime::Current();
    if (url.empty() || !runtime || !runtime->Device()) return;
    runtime->Device()->OpenURL(url);
}

// Gives null when there is no popup handler, so callers can pass the result straight to
// dynamic_cast, which turns null into null.
IUIPopup* Open(POPUP_TYPE type) {
    UIPopupHandler* popups = UIPopupHandler::Get();
    return popups ? popups->OpenPopup(type) : nullptr;
}

}  // namespace

void Scene_Lobby::EnterScene() {
    IBaseScene::EnterScene();
    EnterSceneTime();
    if (SoundManager* sound = SoundManager::Get()) sound->PlayBGM(BGM_TYPE::LOBBY);
}

void Scene_Lobby::ExitScene() {
    IBaseScene::ExitScene();
    if (SoundManager* sound = SoundManager::Get()) sound->StopBGM(BGM_TYPE::LOBBY);
}

// OpenStartPopup runs before the state check because it has to wait for its delay over many
// frames. Everything below the check runs once for this scene object.
void Scene_Lobby::Update() {
    OpenStartPopup();
    if (state != STATE::FIRST) return;
    MainUserDataInfo* user = MainUserDataInfo::Get();
    // The flag sits with the user's data, so coming back from a match with a new lobby scene does
    // not ask again.
    if (user && !user->receiveLobbyInfo) {
        if (Channel_Sender* sender = Channel_Sender::Get()) sender->LOBBY_ENTER_REQ();
        user->receiveLobbyInfo = true;
    }
    // The desktop's play services are the signed-in account's: they sign in with it here, once
    // per run (a repeated call while signed in is ignored), and fill the achievements.
    if (user && user->m_basicInfo.iUid != 0 && !Util::IsMobileMode() &&
        !SocialServiceManager::Get().Authenticated())
        SocialServiceManager::Get().Authenticate([](bool success) {
            // The callback captures nothing of the scene, so it may arrive after the lobby has
            // been left.
            if (success) SocialArchieveManager::Get().LoadArchievement();
        });
    if (FriendManager* friends = FriendManager::Get()) {
        // Nothing is marked as sent here, so each new lobby scene asks again until
        // receivedFriendInfo is set elsewhere.
        if (!friends->receivedFriendInfo)
            if (Channel_Sender* sender = Channel_Sender::Get()) sender->BUDDIES_LIST_REQ();
        // An invitation waiting since a match goes first; a buddy request only when there is none.
        if (!friends->CheckInviteGameAlram()) friends->CheckRequestBuddyAlram();
    }
    // The rejoin asks for the match's state.
    if (user) user->CheckRejoin();
    state = STATE::WAIT_NEXT;
}

// Opens the popup named in the start options once openAfter seconds have passed since the scene
// was entered, and opens it again while others push in. With openAfter at 2, it acts from second 2
// to 3; the first frame past 3 clears the option but still finishes its own pass, since type was
// copied beforehand.
void Scene_Lobby::OpenStartPopup() {
    if (!LobbyStartOptions::Exists()) return;
    LobbyStartOptions& options = LobbyStartOptions::Get();
    const float since = GetRuntime().Time() - m_loadTime;
    if (!options.openPopup || since < options.openAfter) return;
    const POPUP_TYPE type = *options.openPopup;
    UIPopupHandler* popups = UIPopupHandler::Get();
    // For a second it stays the only popup, over what the server's first answers open.
    if (since > options.openAfter + 1.f) options.openPopup.reset();
    // Already open and alone means nothing to do; without this the popup would be closed and
    // rebuilt on each frame of that second.
    if (!popups || (popups->GetOpenPopup(type) && popups->OpenPopups().size() == 1)) return;
    popups->CloseAllPopup();
    IUIPopup* shown = Open(type);
    // The result popups show a sample win.
    if (auto* spin = dynamic_cast<UIPopup_SpinResult*>(shown)) spin->InitData(1000);
    if (auto* reward = dynamic_cast<UIPopup_RewardResult*>(shown)) reward->InitData(300);
    if (auto* bonus = dynamic_cast<UIPopup_DailyBonus*>(shown)) bonus->InitData(3, 900, 1200);
}

void Scene_Lobby::EnterSceneTime() {
    m_loadTime = GetRuntime().Time();
}

// Asks whether the popup is registered, not whether it is open; without a handler the answer is
// no.
bool Scene_Lobby::HasPopup(POPUP_TYPE type) const {
    UIPopupHandler* popups = UIPopupHandler::Get();
    return popups && popups->GetPopup(type);
}

void Scene_Lobby::ShowLeaderboard() {
    SocialServiceManager::Get().ShowLeaderboardUI();
}

void Scene_Lobby::ShowAchievements() {
    SocialServiceManager::Get().ShowArchievUI();
}

void Scene_Lobby::ShareGameLink() {
    ShareUsingManger::Get().ShareGame();
}

void Scene_Lobby::OnClick_PlayAI() {
    Open(POPUP_TYPE::AI_STEP);
}
void Scene_Lobby::OnClick_PlayLocal() {
    Open(POPUP_TYPE::SETPLAYER_LOCAL);
}
void Scene_Lobby::OnClick_PlayOnline() {
    Open(POPUP_TYPE::MATCHING_MULTIMODE);
}
void Scene_Lobby::OnClick_PlayFriend() {
    Open(POPUP_TYPE::FRIENDGAME_STEP_01);
}
void Scene_Lobby::OnClick_FriendsInfo() {
    Open(POPUP_TYPE::FRIENDS_INFO);
}
void Scene_Lobby::OnClick_EditProfile() {
    Open(POPUP_TYPE::STATISTICS);
}
void Scene_Lobby::ShowSpinboard() {
    const MainUserDataInfo* user = MainUserDataInfo::Get();
    if (user && user->m_spinEnableCount > 0) Open(POPUP_TYPE::SPIN);
}
void Scene_Lobby::OnClick_FreeCoin() {
    RewardVideo::ShowVideo(REWARDVIDEOTYPE::REWARD_VIDEO_COIN);
}
void Scene_Lobby::OnClick_Store() {
    Open(POPUP_TYPE::STORE);
}
void Scene_Lobby::OnClick_CoinShop() {
    if (auto* store = dynamic_cast<UIPopup_Store*>(Open(POPUP_TYPE::STORE))) store->OnClick_Coins();
}
void Scene_Lobby::OnClick_CrystalShop() {
    if (auto* store = dynamic_cast<UIPopup_Store*>(Open(POPUP_TYPE::STORE))) store->OnClick_Crystal();
}
void Scene_Lobby::GotoVote() {
    OpenLink(PlatformConfig::Loaded().reviewUrl);
}
void Scene_Lobby::GotoFacebookPage() {
    OpenLink(PlatformConfig::Loaded().socialPageUrl);
}
void Scene_Lobby::OnClick_Setting() {
    Open(POPUP_TYPE::OPTION);
}
void Scene_Lobby::OnClick_GameExit() {
    MatchExit::RequestExitPopup();
}
