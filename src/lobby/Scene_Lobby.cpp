#include "lobby/Scene_Lobby.h"

#include "match_ui/MatchExit.h"
#include "network/Channel_Sender.h"
#include "platform/GoogleADMobManager_Reward.h"
#include "platform/ShareUsingManger.h"
#include "platform/SocialArchieveManager.h"
#include "platform/SocialServiceManager.h"
#include "shell/MainUserDataInfo.h"
#include "shell/SoundManager.h"
#include "shell/Util.h"
#include "ui/UIPopupHandler.h"

namespace {

void Open(POPUP_TYPE type) {
    if (UIPopupHandler* popups = UIPopupHandler::Get()) popups->OpenPopup(type);
}

}  // namespace

void Scene_Lobby::EnterScene() {
    IBaseScene::EnterScene();
    if (SoundManager* sound = SoundManager::Get()) sound->PlayBGM(BGM_TYPE::LOBBY);
}

void Scene_Lobby::ExitScene() {
    IBaseScene::ExitScene();
    if (SoundManager* sound = SoundManager::Get()) sound->StopBGM(BGM_TYPE::LOBBY);
}

void Scene_Lobby::Update() {
    if (state != STATE::FIRST) return;
    MainUserDataInfo* user = MainUserDataInfo::Get();
    if (user && !user->receiveLobbyInfo) {
        if (Channel_Sender* sender = Channel_Sender::Get()) sender->LOBBY_ENTER_REQ();
        user->receiveLobbyInfo = true;
    }
    // The desktop's play services are the signed-in account's: they sign in with it here, once
    // per run (a repeated call while signed in is ignored), and fill the achievements.
    if (user && user->m_basicInfo.iUid != 0 && !Util::IsMobileMode() &&
        !SocialServiceManager::Get().Authenticated())
        SocialServiceManager::Get().Authenticate([](bool success) {
            if (success) SocialArchieveManager::Get().LoadArchievement();
        });
    // Buddies and invitations come with their own issue; the rejoin asks for the match's state.
    if (user) user->CheckRejoin();
    state = STATE::WAIT_NEXT;
}

bool Scene_Lobby::HasPopup(POPUP_TYPE type) const {
    UIPopupHandler* popups = UIPopupHandler::Get();
    return popups && popups->GetPopup(type);
}

void Scene_Lobby::ShowRewardVideo() {
    if (auto* reward = GoogleADMobManager_Reward::Get())
        reward->ShowVideo(Message::RewardVideoMsg::REWARDVIDEOTYPE::REWARD_VIDEO_COIN);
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
void Scene_Lobby::OnClick_Store() {
    Open(POPUP_TYPE::STORE);
}
void Scene_Lobby::OnClick_Setting() {
    Open(POPUP_TYPE::OPTION);
}
void Scene_Lobby::OnClick_GameExit() {
    MatchExit::RequestExitPopup();
}
