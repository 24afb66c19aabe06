#pragma once
// The buddies popup: four tabs (challenges, requests, social network, buddies), each a list that
// rebuilds when the buddy manager marks it dirty.
#include <array>

#include "lobby/FRIENDSINFO_TYPE.h"
#include "ui/IUIPopup.h"

struct PopupLayer;
class IFriendsInfoPartCom;
namespace rt {
class Button;
}

class UIPopup_FriendsInfo : public IUIPopup {
public:
    static constexpr std::size_t TabCount = 4;

    static UIPopup_FriendsInfo* Create(PopupLayer& layer);

    POPUP_TYPE GetPopupType() override { return POPUP_TYPE::FRIENDS_INFO; }
    void OnClick_Close();
    void OnClick_TabPartCom(rt::GameObject* tabButton);
    void SetDirtyPartInfo(FRIENDSINFO_TYPE type);

    std::array<rt::GameObject*, TabCount> m_tabONList{};
    std::array<rt::GameObject*, TabCount> m_tabOFFList{};
    std::array<IFriendsInfoPartCom*, TabCount> m_partComList{};
};
