/*
 * Builds the buddies popup and switches between its four tabs. Each tab has a button and a list
 * component, held at the same index in m_tabONList, m_tabOFFList and m_partComList, and that index
 * is also the value of FRIENDSINFO_TYPE. A click shows one list and hides the others;
 * SetDirtyPartInfo only flags a list, which does its own rebuilding later.
 */
#include "lobby/UIPopup_FriendsInfo.h"

#include "lobby/FriendsInfo_Buddies.h"
#include "lobby/FriendsInfo_Challenges.h"
#include "lobby/FriendsInfo_FaceBook.h"
#include "lobby/FriendsInfo_Request.h"
#include "lobby/LobbyUI.h"
#include "match_ui/MatchUIBuilder.h"
#include "runtime/GameObject.h"
#include "shell/Util.h"
#include "ui/PopupLayer.h"

namespace {

// Tab must derive from IFriendsInfoPartCom and offer Build. The component sits on its own node, so
// showing or hiding that node switches the whole list.
template <class Tab>
IFriendsInfoPartCom* MakeTab(rt::GameObject* card, const char* name, const char* emptyKey,
                             const char* emptyFallback) {
    rt::GameObject* root = ui::Node(card, name, 0, 90);
    auto* tab = root->AddComponent<Tab>();
    tab->Build(card, emptyKey, emptyFallback);
    // Built on first showing, like a tab that changed while hidden.
    tab->m_dirtyInfo = true;
    return tab;
}

}  // namespace

UIPopup_FriendsInfo* UIPopup_FriendsInfo::Create(PopupLayer& layer) {
    ui::PopupFrame frame =
        lobbyui::Frame(layer.root, "UIPopup_FriendsInfo", "buddy_Title", "Buddies", 1000, [] {});
    auto* popup = frame.root->AddComponent<UIPopup_FriendsInfo>();
    // The frame was made with a do-nothing callback because the popup did not exist yet; the real
    // one is set now.
    frame.close->SetOnClick([popup] { popup->OnClick_Close(); });
    struct TabInfo {
        const char* name;
        const char* key;
        const char* fallback;
    };
    const TabInfo tabs[TabCount] = {{"TabChallenges", "buddy_Challenges", "Games"},
                                    {"TabRequests", "buddy_Requests", "Requests"},
                                    {"TabFaceBook", "buddy_FaceBook", "Friends"},
                                    {"TabBuddies", "buddy_Buddies", "Buddies"}};
    for (std::size_t k = 0; k < TabCount; ++k) {
        rt::Button* button = nullptr;
        // The four buttons are centred at -228, -76, 76 and 228. At 144 wide and 152 apart they
        // leave gaps of 8.
        button = lobbyui::LToggle(frame.card, tabs[k].name, tabs[k].key, tabs[k].fallback,
                                  -228 + float(k) * 152, -390, 144, 72, [] {});
        rt::GameObject* node = &button->GetGameObject();
        // Set after creation because the handler passes the button's own node, by which
        // OnClick_TabPartCom recognises the tab.
        button->SetOnClick([popup, node] { popup->OnClick_TabPartCom(node); });
        popup->m_tabONList[k] = ui::ToggleOn(button);
        // Holds the whole button, not just its unselected look; the "Off" child is looked up on
        // each switch.
        popup->m_tabOFFList[k] = node;
    }
    // Must follow the order of the tabs table above, or a button would show another tab's list.
    popup->m_partComList = {
        MakeTab<FriendsInfo_Challenges>(frame.card, "Challenges", "buddy_EmptyChallenges",
                                        "No invitations yet. Buddies can invite you to their games."),
        MakeTab<FriendsInfo_Request>(frame.card, "Requests", "buddy_EmptyRequests", "No buddy requests."),
        MakeTab<FriendsInfo_FaceBook>(frame.card, "FaceBook", "buddy_EmptyFaceBook",
                                      "Sign in with a social network to see your friends here."),
        MakeTab<FriendsInfo_Buddies>(frame.card, "Buddies", "buddy_EmptyBuddies",
                                     "No buddies yet. Send a request from a player's profile in a match."),
    };
    // Selects the first tab while building, so the other three lists are already hidden when the
    // popup first opens. Closing does not reset this: the last chosen tab is kept.
    popup->OnClick_TabPartCom(popup->m_tabOFFList[0]);
    frame.root->SetActive(false);
    layer.popups->AddPopup(popup);
    return popup;
}

void UIPopup_FriendsInfo::OnClick_Close() {
    lobbyui::Close(POPUP_TYPE::FRIENDS_INFO);
}

// Finds the tab by its button node and sets every tab on or off in one pass. TabCount serves as
// "not found", so an unknown node changes nothing.
void UIPopup_FriendsInfo::OnClick_TabPartCom(rt::GameObject* tabButton) {
    std::size_t at = TabCount;
    for (std::size_t k = 0; k < TabCount; ++k)
        if (m_tabOFFList[k] == tabButton) at = k;
    if (at == TabCount) return;
    for (std::size_t j = 0; j < TabCount; ++j) {
        const bool on = j == at;
        Util::SetActiveObject(m_tabONList[j], on);
        // Only the "Off" child is hidden. Hiding the entry itself would take away the button.
        if (rt::GameObject* off = m_tabOFFList[j] ? m_tabOFFList[j]->Find("Off") : nullptr)
            Util::SetActiveObject(off, !on);
        if (m_partComList[j]) Util::SetActiveObject(&m_partComList[j]->GetGameObject(), on);
    }
}

// The unsigned conversion makes a negative value huge, so one comparison rejects both ends of the
// range. The flag works for hidden tabs as well.
void UIPopup_FriendsInfo::SetDirtyPartInfo(FRIENDSINFO_TYPE type) {
    const auto at = std::size_t(type);
    if (at < TabCount && m_partComList[at]) m_partComList[at]->m_dirtyInfo = true;
}
