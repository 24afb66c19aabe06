#pragma once
// The lobby scene: asks for the day's lobby information once per run, and answers the lobby's
// buttons. Buttons whose popups this build does not have yet are shown disabled.
#include "shell/IBaseScene.h"
#include "ui/POPUP_TYPE.h"

class UIScene_Lobby;

class Scene_Lobby : public IBaseScene {
public:
    enum class STATE { FIRST = 0, WAIT_NEXT = 1 };

    SCENE_TYPE GetSceneType() override { return SCENE_TYPE::Scene_Lobby; }
    void EnterScene() override;
    void ExitScene() override;

    void OnClick_PlayAI();
    void OnClick_PlayLocal();
    void OnClick_PlayOnline();
    void OnClick_PlayFriend();
    void OnClick_FriendsInfo();
    void OnClick_EditProfile();
    void ShowSpinboard();
    void OnClick_FreeCoin();
    void OnClick_Store();
    // The store with its coin (or crystal) tab in front: the lobby's counters.
    void OnClick_CoinShop();
    void OnClick_CrystalShop();
    // The configured store page at its reviews, and the game's page on the social network.
    void GotoVote();
    void GotoFacebookPage();
    void OnClick_Setting();
    void OnClick_GameExit();
    // The play services' screens and sharing the game's store link.
    void ShowLeaderboard();
    void ShowAchievements();
    void ShareGameLink();

    // Whether this build's lobby holds the popup of a kind (the others' buttons are disabled).
    bool HasPopup(POPUP_TYPE type) const;

    STATE state = STATE::FIRST;
    UIScene_Lobby* m_lobbyUI = nullptr;

protected:
    void Update() override;

private:
    void OpenStartPopup();
    void EnterSceneTime();
    float m_loadTime = 0;
};
