#pragma once
// The lobby screen: the player (picture, flag, nickname, level) and both currencies at the top,
// the four ways to play as large tiles, buddies, spin, store and settings along the bottom.
// Redrawn from the user model: its notifications only mark the view dirty, the next frame redraws.
#include "runtime/Component.h"
#include "shell/MainUserDataInfo.h"

namespace rt {
class Button;
class Label;
class Sprite;
}  // namespace rt
class Scene_Lobby;
class InviteRequestCom;

class UIScene_Lobby : public rt::Component {
public:
    static UIScene_Lobby* Create(rt::GameObject* parent, Scene_Lobby* scene);

    void RefreshProfile();
    void RefreshPlayerInfo();

    rt::Sprite* m_myPicture = nullptr;
    rt::Sprite* m_myFlag = nullptr;
    rt::Label* m_myNickname = nullptr;
    rt::Label* m_diaCount = nullptr;
    rt::Label* m_goldCount = nullptr;
    rt::Label* m_adCount = nullptr;
    rt::Label* m_spinCount = nullptr;
    rt::Label* m_level = nullptr;
    rt::GameObject* m_friendNewAalam = nullptr;
    InviteRequestCom* m_inviteRequest = nullptr;
    bool m_dirtyProfileInfo = false;
    bool m_dirtyPlayerInfo = false;
    // How many times each part was redrawn (two changes in one frame draw once).
    int m_profileRedraws = 0;
    int m_playerInfoRedraws = 0;

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    MainUserDataInfo::ObserverId m_observer = 0;
    std::uint64_t m_textObserver = 0;
};
