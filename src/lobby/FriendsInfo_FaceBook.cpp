#include "lobby/FriendsInfo_FaceBook.h"

#include "lobby/FriendSlotInfo.h"
#include "platform/FacebookManager.h"
#include "runtime/GameObject.h"
#include "runtime/Label.h"
#include "ui/UIBuilder.h"

void FriendsInfo_FaceBook::OnEnable() {
    // Whether the social network exists decides the placard's words; the list follows the
    // adapter's login and friends each time the tab shows.
    if (m_emptyList)
        if (rt::GameObject* text = m_emptyList->Find("Text"))
            if (auto* label = text->GetComponent<rt::Label>(); label && !FacebookManager::Available())
                label->SetText(ui::Txt("buddy_FaceBookNotAvailable",
                                       "The social network is not available on this device."));
    m_alreadyInit = true;
    m_dirtyInfo = true;
}

bool FriendsInfo_FaceBook::HasEntries() {
    return FacebookManager::IsLoggedIn() && !FacebookManager::friends().empty();
}

void FriendsInfo_FaceBook::FillSlots() {
    for (const FacebookManager::SocialFriend& social : FacebookManager::friends()) {
        BUDDY_INFO info;
        info.szNickname = social.name;
        // Only web addresses are fetched; anything else keeps the built-in picture.
        const std::string photo = social.photo();
        if (FacebookManager::IsWebAddress(photo)) info.szPicUrl = photo;
        AddSlot()->SetFriendInfo(info);
    }
}
