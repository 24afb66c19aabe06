#pragma once
// The invite popup of the user's friend room: a tab of buddies and a tab of social-network
// friends, each a list whose Invite button sends the invitation into the room. The buddy manager
// marks a tab dirty when its list changes; opening reloads both.
#include <array>

#include "lobby/FRIENDSINFO_TYPE.h"
#include "ui/IUIPopup.h"

struct PopupLayer;
class IFriendsInfoPartCom;

class UIPopup_FriendGameInvite : public IUIPopup {
public:
    // Indexed like the buddies popup's tabs; only the tabs that can be invited from have parts,
    // and the index past the last (4) is no tab.
    static constexpr std::size_t TabCount = std::size_t(FRIENDSINFO_TYPE::__MAX__) + 1;

    static UIPopup_FriendGameInvite* Create(PopupLayer& layer);

    POPUP_TYPE GetPopupType() override { return POPUP_TYPE::FRIENDGAME_INVITE; }
    void OnOpenPopup(OnCloseCallback closeCallback) override;
    // A tap on the off-mark of tab `offTab`: shows that tab's on-mark and list, hides the others.
    void OnClick_TabPartCom(int offTab);
    void SetDirtyPartInfo(FRIENDSINFO_TYPE type);
    void OnClick_Close();

    std::array<rt::GameObject*, TabCount> m_tabONList{};
    std::array<rt::GameObject*, TabCount> m_tabOFFList{};
    std::array<IFriendsInfoPartCom*, TabCount> m_partComList{};
    int m_selectedTab = int(FRIENDSINFO_TYPE::BUDDIES);
};
