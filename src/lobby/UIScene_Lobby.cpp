#include "lobby/UIScene_Lobby.h"

#include <algorithm>

#include "lobby/FriendManager.h"
#include "lobby/InviteRequestCom.h"
#include "lobby/LobbyUI.h"
#include "lobby/Scene_Lobby.h"
#include "match_ui/MatchUIBuilder.h"
#include "runtime/GameObject.h"
#include "runtime/Sprite.h"
#include "shell/LocalizeManager.h"
#include "shell/StringConst.h"
#include "shell/StringUtil.h"
#include "shell/Util.h"

namespace {

// One row of the play grid. The popup decides only whether the tile is enabled; what a tap does is
// decided by the member function in click, so the two must be kept matching by hand.
struct Tile {
    const char* name;
    const char* key;
    const char* fallback;
    const char* icon;
    POPUP_TYPE popup;
    void (Scene_Lobby::*click)();
    float x, y;
    rt::Color color;
};

// A large tile: the colour band, an icon and the caption; dimmed when its popup is not there.
void MakeTile(rt::GameObject* parent, Scene_Lobby* scene, const Tile& t) {
    // The member pointer is copied into the closure because t refers to an array local to Create,
    // which is gone by the time of a tap. The scene is kept as a plain pointer and has to outlive
    // the button.
    rt::Button* b = ui::MakeButton(
        parent, t.name, "", t.x, t.y, 320, 300, [scene, click = t.click] { (scene->*click)(); },
        ui::ButtonStyle::Plain);
    rt::GameObject* tile = &b->GetGameObject();
    ui::Box(tile, "Face", ui::sprite::Card, 0, 0, 320, 300, t.color);
    ui::Box(tile, "Icon", t.icon, 0, -40, 120, 120);
    lobbyui::LText(tile, "Caption", t.key, t.fallback, 0, 80, 300, 50, ui::text::Body, ui::color::White);
    // Asked once, while building, so the scene's popups must be known before Create runs. One
    // added later would leave the tile dimmed.
    if (!scene->HasPopup(t.popup)) {
        lobbyui::LText(tile, "Soon", "Lobby_ComingSoon", "Coming soon", 0, 120, 300, 36, ui::text::Small,
                       ui::color::Cream);
        b->SetEnabled(false);
    }
}

// A counter that opens its tab of the store.
rt::Label* Pill(rt::GameObject* parent, const std::string& name, const char* icon, float x, float y,
                std::function<void()> onClick) {
    rt::GameObject* pill =
        &ui::MakeButton(parent, name, "", x, y, 230, 56, std::move(onClick), ui::ButtonStyle::Plain)
             ->GetGameObject();
    ui::Box(pill, "Back", ui::sprite::Button, 0, 0, 230, 56, ui::color::NavyLight);
    ui::Box(pill, "Icon", icon, -90, 0, 44, 44);
    return ui::Text(pill, "Count", "0", 20, 0, 170, 50, ui::text::Body, ui::color::White,
                    rt::TextAlign::Right);
}

}  // namespace

UIScene_Lobby* UIScene_Lobby::Create(rt::GameObject* parent, Scene_Lobby* scene) {
    rt::GameObject* root = ui::Node(parent, "UIScene_Lobby");
    auto* view = root->AddComponent<UIScene_Lobby>();
    scene->m_lobbyUI = view;
    ui::Box(root, "Background", ui::sprite::Panel, 0, 0, 720, 1280, ui::color::Navy);

    // The player and the currencies.
    rt::GameObject* top = ui::Node(root, "TopBar", 0, -565);
    ui::Box(top, "Back", ui::sprite::Panel, 0, 0, 720, 150, ui::color::NavyLight);
    rt::Button* me = ui::MakeButton(
        top, "BtnProfile", "", -190, 0, 330, 130, [scene] { scene->OnClick_EditProfile(); },
        ui::ButtonStyle::Plain);
    rt::GameObject* slot = &me->GetGameObject();
    view->m_myPicture = ui::Box(slot, "Picture", "ProfilePic_01", -105, 0, 104, 104);
    view->m_myFlag = ui::Box(slot, "Flag", "Flag_UN", -70, 38, 42, 28);
    view->m_myNickname = ui::Text(slot, "Nickname", "", 60, -22, 200, 44, ui::text::Body, ui::color::White,
                                  rt::TextAlign::Left);
    view->m_myNickname->SetUserText(true);
    view->m_level =
        ui::Text(slot, "Level", "0", 60, 24, 200, 36, ui::text::Small, ui::color::Gold, rt::TextAlign::Left);
    me->SetEnabled(scene->HasPopup(POPUP_TYPE::STATISTICS));
    view->m_goldCount = Pill(top, "Coins", "Coin", 225, -32, [scene] { scene->OnClick_CoinShop(); });
    view->m_diaCount = Pill(top, "Crystals", "Crystal", 225, 34, [scene] { scene->OnClick_CrystalShop(); });

    ui::Text(root, "Title", "DORVANI", 0, -410, 640, 80, ui::text::Large, ui::color::White);
    // Leaving the game asks first (the exit popup), as the back key does.
    lobbyui::LButton(
        root, "BtnExit", "Lobby_Exit", "Exit", -275, -410, 150, 64, [scene] { scene->OnClick_GameExit(); },
        ui::ButtonStyle::Secondary);
    // The game's page on the social network, opposite.
    lobbyui::LButton(
        root, "BtnSocialPage", "Lobby_SocialPage", "Our page", 275, -410, 150, 64,
        [scene] { scene->GotoFacebookPage(); }, ui::ButtonStyle::Secondary);

    const Tile tiles[] = {
        {"BtnPlayAI", "Lobby_PlayComputer", "Play vs Computer", "Trophy", POPUP_TYPE::AI_STEP,
         &Scene_Lobby::OnClick_PlayAI, -170, -180, ui::color::Primary},
        {"BtnPlayLocal", "Lobby_PlayLocal", "Pass and Play", "Marker_03", POPUP_TYPE::SETPLAYER_LOCAL,
         &Scene_Lobby::OnClick_PlayLocal, 170, -180, rt::Color{0x27 / 255.f, 0xAE / 255.f, 0x60 / 255.f, 1}},
        {"BtnPlayOnline", "Lobby_PlayOnline", "Play Online", "Marker_02", POPUP_TYPE::MATCHING_MULTIMODE,
         &Scene_Lobby::OnClick_PlayOnline, -170, 150, ui::color::Danger},
        {"BtnPlayFriend", "Lobby_PlayFriend", "Play with Buddies", "Marker_05",
         POPUP_TYPE::FRIENDGAME_STEP_01, &Scene_Lobby::OnClick_PlayFriend, 170, 150,
         rt::Color{0x9B / 255.f, 0x51 / 255.f, 0xE0 / 255.f, 1}},
    };
    rt::GameObject* play = ui::Node(root, "Play");
    for (const Tile& t : tiles) MakeTile(play, scene, t);

    // The play services' two screens and sharing the game, between the tiles and the bottom bar.
    rt::GameObject* extras = ui::Node(root, "Extras", 0, 392);
    const struct {
        const char* name;
        const char* key;
        const char* fallback;
        void (Scene_Lobby::*click)();
    } links[] = {
        {"BtnLeaderboard", "Option_Leaderboard", "Leaderboard", &Scene_Lobby::ShowLeaderboard},
        {"BtnAchievements", "Option_Achievements", "Achievements", &Scene_Lobby::ShowAchievements},
        {"BtnShare", "Buddy_Share", "Share", &Scene_Lobby::ShareGameLink},
    };
    for (int k = 0; k < 3; ++k) {
        rt::Button* link = lobbyui::LButton(
            extras, links[k].name, links[k].key, links[k].fallback, -225 + float(k) * 225, 0, 210, 72,
            [scene, click = links[k].click] { (scene->*click)(); }, ui::ButtonStyle::Plain);
        if (rt::Label* caption = ui::ButtonLabel(link)) caption->SetFontSize(ui::text::Small);
    }

    // Buddies, spin, store and settings.
    rt::GameObject* bottom = ui::Node(root, "BottomBar", 0, 545);
    ui::Box(bottom, "Back", ui::sprite::Panel, 0, 0, 720, 190, ui::color::NavyLight);
    struct Action {
        const char* name;
        const char* key;
        const char* fallback;
        const char* icon;
        POPUP_TYPE popup;
        void (Scene_Lobby::*click)();
    };
    const Action actions[] = {
        {"BtnBuddies", "Lobby_Buddies", "Buddies", "Buddies", POPUP_TYPE::FRIENDS_INFO,
         &Scene_Lobby::OnClick_FriendsInfo},
        {"BtnSpin", "Lobby_Spin", "Spin", "Spin", POPUP_TYPE::SPIN, &Scene_Lobby::ShowSpinboard},
        {"BtnStore", "Lobby_Store", "Store", "Coin", POPUP_TYPE::STORE, &Scene_Lobby::OnClick_Store},
        {"BtnSetting", "Lobby_Settings", "Settings", "Gear", POPUP_TYPE::OPTION,
         &Scene_Lobby::OnClick_Setting},
    };
    for (int k = 0; k < 4; ++k) {
        const Action& a = actions[k];
        rt::Button* b = ui::MakeButton(
            bottom, a.name, "", -270 + float(k) * 180, 0, 160, 150,
            [scene, click = a.click] { (scene->*click)(); }, ui::ButtonStyle::Plain);
        ui::Box(&b->GetGameObject(), "Icon", a.icon, 0, -22, 72, 72);
        lobbyui::LText(&b->GetGameObject(), "Caption", a.key, a.fallback, 0, 45, 160, 36, ui::text::Small,
                       ui::color::White);
        b->SetEnabled(scene->HasPopup(a.popup));
        if (k == 0) {
            view->m_friendNewAalam =
                &ui::Box(&b->GetGameObject(), "New", ui::sprite::Panel, 55, -60, 22, 22, ui::color::Danger)
                     ->GetGameObject();
            view->m_friendNewAalam->SetActive(false);
        }
        if (k == 1) {
            rt::GameObject* badge = ui::Node(&b->GetGameObject(), "Badge", 52, -58);
            ui::Box(badge, "Back", ui::sprite::Button, 0, 0, 44, 36, ui::color::Danger);
            view->m_spinCount =
                ui::Text(badge, "Count", "0", 0, 0, 44, 32, ui::text::Small, ui::color::White);
        }
    }
    // Free coin videos: the count shows only while some are left.
    rt::Button* adButton = ui::MakeButton(
        top, "FreeCoins", "", 70, -32, 56, 56, [scene] { scene->OnClick_FreeCoin(); },
        ui::ButtonStyle::Plain);
    rt::GameObject* ads = &adButton->GetGameObject();
    ui::Box(ads, "Icon", "Video", 0, 0, 44, 44);
    rt::GameObject* adBadge = ui::Node(ads, "Badge", 22, -18);
    ui::Box(adBadge, "Back", ui::sprite::Button, 0, 0, 36, 30, ui::color::Danger);
    view->m_adCount = ui::Text(adBadge, "Count", "0", 0, 0, 36, 28, ui::text::Small, ui::color::White);
    // The banner of invitations and buddy requests, below the player.
    view->m_inviteRequest = InviteRequestCom::Create(root, -400);
    return view;
}

void UIScene_Lobby::Start() {
    // The order of the two callbacks counts: the first marks the numbers, the second the profile.
    if (MainUserDataInfo* user = MainUserDataInfo::Get())
        m_observer =
            user->AddObserver({[this] { m_dirtyPlayerInfo = true; }, [this] { m_dirtyProfileInfo = true; }});
    // The level's text is formatted; the others follow the language by themselves.
    if (LocalizeManager* texts = LocalizeManager::Get())
        m_textObserver = texts->AddObserver([this] { m_dirtyPlayerInfo = true; });
    // Drawn directly, because notifications sent before the observers existed were missed and both
    // flags start out false.
    RefreshProfile();
    RefreshPlayerInfo();
}

// The callbacks registered in Start capture this and must go before the view does. Each id stays 0
// if its registration never took place, and either manager may already be gone.
void UIScene_Lobby::OnDestroy() {
    if (MainUserDataInfo* user = MainUserDataInfo::Get(); user && m_observer)
        user->RemoveObserver(m_observer);
    if (LocalizeManager* texts = LocalizeManager::Get(); texts && m_textObserver)
        texts->RemoveObserver(m_textObserver);
}

void UIScene_Lobby::Update() {
    if (m_dirtyProfileInfo) {
        RefreshProfile();
        m_dirtyProfileInfo = false;
    }
    if (m_dirtyPlayerInfo) {
        RefreshPlayerInfo();
        m_dirtyPlayerInfo = false;
    }
    const FriendManager* friends = FriendManager::Get();
    // Read anew on each update, as no observer reports it; without a FriendManager the marker is
    // hidden.
    Util::SetActiveObject(m_friendNewAalam, friends && friends->IsNewAalam());
}

void UIScene_Lobby::RefreshProfile() {
    // Counted before the check for a user model, so a call that draws nothing is counted too.
    ++m_profileRedraws;
    const MainUserDataInfo* user = MainUserDataInfo::Get();
    if (!user) return;
    const USER_BASIC_INFO& b = user->m_basicInfo;
    if (m_myNickname) m_myNickname->SetText(b.szNickname);
    // An empty nation code falls back to the UN flag, while "FR" gives "Flag_FR".
    if (m_myFlag)
        m_myFlag->SetSpriteName("Flag_" + (b.szNationCode.empty() ? std::string("UN") : b.szNationCode));
    // Picture numbers start at 1 and have two digits: icon 0 is raised to 1 and gives
    // "ProfilePic_01", and 7 gives "ProfilePic_07". The cast to int is there because std::max
    // needs both arguments of one type.
    if (m_myPicture)
        m_myPicture->SetSpriteName(
            StringUtil::Format("ProfilePic_{0,0:00}", std::max(1, int(b.bAvatarIcon))));
}

// Writes the level, both currencies and the two counts of what is left to use. Like
// RefreshProfile, it keeps the old texts when there is no user model.
void UIScene_Lobby::RefreshPlayerInfo() {
    ++m_playerInfoRedraws;
    const MainUserDataInfo* user = MainUserDataInfo::Get();
    if (!user) return;
    if (m_level) m_level->SetText(StringUtil::Format(ui::Txt("Common_Level", "Lv. {0}"), user->m_level));
    if (m_diaCount)
        m_diaCount->SetText(StringUtil::Format(StringConst::MONEY_FORMAT, user->m_basicInfo.iCash));
    if (m_goldCount)
        m_goldCount->SetText(StringUtil::Format(StringConst::MONEY_FORMAT, user->m_basicInfo.iGameMoney));
    if (m_adCount) {
        m_adCount->SetText(std::to_string(user->m_adsEnableCount));
        // Two parents up is the button itself, so with no videos left there is nothing to tap.
        Util::SetActiveObject(m_adCount->GetGameObject().Parent()->Parent(), user->m_adsEnableCount > 0);
    }
    if (m_spinCount) {
        m_spinCount->SetText(std::to_string(user->m_spinEnableCount));
        // One parent up is the badge alone, so the spin button stays visible and usable at a count
        // of 0; a count of 2 shows the badge with "2".
        Util::SetActiveObject(m_spinCount->GetGameObject().Parent(), user->m_spinEnableCount > 0);
    }
}
