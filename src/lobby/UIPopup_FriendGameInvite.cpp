#include "lobby/UIPopup_FriendGameInvite.h"

#include "lobby/FriendsInfo_Buddies.h"
#include "lobby/FriendsInfo_FaceBook.h"
#include "lobby/LobbyUI.h"
#include "match_ui/MatchUIBuilder.h"
#include "runtime/GameObject.h"
#include "shell/Util.h"
#include "ui/PopupLayer.h"

namespace {

template <class Tab>
IFriendsInfoPartCom* MakeTab(rt::GameObject* card, const char* name, const char* emptyKey,
                             const char* emptyFallback) {
    rt::GameObject* root = ui::Node(card, name, 0, 90);
    auto* tab = root->AddComponent<Tab>();
    tab->Build(card, emptyKey, emptyFallback);
    tab->m_dirtyInfo = true;
    return tab;
}

}  // namespace

UIPopup_FriendGameInvite* UIPopup_FriendGameInvite::Create(PopupLayer& layer) {
    ui::PopupFrame frame = lobbyui::Frame(layer.root, "UIPopup_FriendGameInvite", "Friend_InviteTitle",
                                          "Invite to your room", 1000, [] {});
    auto* popup = frame.root->AddComponent<UIPopup_FriendGameInvite>();
    frame.close->SetOnClick([popup] { popup->OnClick_Close(); });
    struct TabInfo {
        FRIENDSINFO_TYPE type;
        const char* name;
        const char* key;
        const char* fallback;
        float x;
    };
    const TabInfo tabs[] = {{FRIENDSINFO_TYPE::BUDDIES, "TabBuddies", "buddy_Buddies", "Buddies", -110},
                            {FRIENDSINFO_TYPE::FACEBOOK, "TabFaceBook", "buddy_FaceBook", "Friends", 110}};
    for (const TabInfo& t : tabs) {
        const int index = int(t.type);
        rt::Button* button = lobbyui::LToggle(frame.card, t.name, t.key, t.fallback, t.x, -390, 200, 72,
                                              [popup, index] { popup->OnClick_TabPartCom(index); });
        popup->m_tabONList[std::size_t(index)] = ui::ToggleOn(button);
        popup->m_tabOFFList[std::size_t(index)] = ui::ToggleOff(button);
    }
    popup->m_partComList[std::size_t(FRIENDSINFO_TYPE::BUDDIES)] =
        MakeTab<FriendsInfo_Buddies>(frame.card, "Buddies", "buddy_EmptyBuddies",
                                     "No buddies yet. Send a request from a player's profile in a match.");
    popup->m_partComList[std::size_t(FRIENDSINFO_TYPE::FACEBOOK)] =
        MakeTab<FriendsInfo_FaceBook>(frame.card, "FaceBook", "buddy_EmptyFaceBook",
                                      "Sign in with a social network to see your friends here.");
    popup->OnClick_TabPartCom(popup->m_selectedTab);
    frame.root->SetActive(false);
    layer.popups->AddPopup(popup);
    return popup;
}

void UIPopup_FriendGameInvite::OnOpenPopup(OnCloseCallback closeCallback) {
    IUIPopup::OnOpenPopup(std::move(closeCallback));
    // Who is a buddy and who is online may have changed since the lists were last built.
    for (IFriendsInfoPartCom* part : m_partComList)
        if (part) part->m_dirtyInfo = true;
    OnClick_TabPartCom(m_selectedTab);
}

void UIPopup_FriendGameInvite::OnClick_TabPartCom(int offTab) {
    if (offTab < 0 || std::size_t(offTab) >= TabCount || !m_partComList[std::size_t(offTab)]) return;
    m_selectedTab = offTab;
    for (std::size_t k = 0; k < TabCount; ++k) {
        const bool on = int(k) == offTab;
        Util::SetActiveObject(m_tabONList[k], on);
        Util::SetActiveObject(m_tabOFFList[k], !on);
        if (m_partComList[k]) Util::SetActiveObject(&m_partComList[k]->GetGameObject(), on);
    }
}

void UIPopup_FriendGameInvite::SetDirtyPartInfo(FRIENDSINFO_TYPE type) {
    const auto at = std::size_t(type);
    if (at < TabCount && m_partComList[at]) m_partComList[at]->m_dirtyInfo = true;
}

void UIPopup_FriendGameInvite::OnClick_Close() {
    lobbyui::Close(POPUP_TYPE::FRIENDGAME_INVITE);
}
