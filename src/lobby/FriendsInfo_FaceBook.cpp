#include "lobby/FriendsInfo_FaceBook.h"

#include "lobby/FriendSlotInfo.h"
#include "lobby/LobbyUI.h"
#include "platform/FacebookManager.h"
#include "runtime/GameObject.h"
#include "runtime/Label.h"
#include "runtime/WeakRef.h"
#include "shell/Util.h"
#include "ui/UIBuilder.h"
#include "ui/UIHandler_MsgBox.h"

void FriendsInfo_FaceBook::Build(rt::GameObject* parent, const std::string& emptyKey,
                                 const std::string& emptyFallback) {
    IFriendsInfoPartCom::Build(parent, emptyKey, emptyFallback);
    // The placard's sign-in button, under its words.
    m_loginButton =
        &lobbyui::LButton(m_emptyList, "BtnLogin", "Common_0017", "Sign In", 0, 190, 300, 90, [this] {
             OnClick_LoginFaceBook();
         })->GetGameObject();
}

void FriendsInfo_FaceBook::OnEnable() {
    m_alreadyInit = true;
    m_dirtyInfo = true;
}

void FriendsInfo_FaceBook::Rebuild() {
    IFriendsInfoPartCom::Rebuild();
    // The placard says what is missing: the social network itself, a sign-in, or friends who play.
    const bool available = FacebookManager::Available();
    const bool loggedIn = FacebookManager::IsLoggedIn();
    Util::SetActiveObject(m_loginButton, available && !loggedIn);
    rt::GameObject* text = m_emptyList ? m_emptyList->Find("Text") : nullptr;
    auto* label = text ? text->GetComponent<rt::Label>() : nullptr;
    if (!label) return;
    if (!available)
        label->SetText(
            ui::Txt("buddy_FaceBookNotAvailable", "The social network is not available on this device."));
    else if (loggedIn)
        label->SetText(ui::Txt("buddy_FaceBookNoFriends", "None of your friends plays Dorvani yet."));
    else
        label->SetText(
            ui::Txt("buddy_EmptyFaceBook", "Sign in with a social network to see your friends here."));
}

void FriendsInfo_FaceBook::OnClick_LoginFaceBook() {
    if (FacebookManager::IsLoggedIn()) return;
    FacebookManager::LoginSocial_FaceBook([self = rt::WeakRef<FriendsInfo_FaceBook>(this)](bool success) {
        if (UIHandler_MsgBox* box = UIHandler_MsgBox::Get())
            box->SetConfirmBox(ui::Txt("Notice", "Notice"),
                               success ? ui::Txt("buddy_FaceBookLoginSuccess", "FaceBook Login Success")
                                       : ui::Txt("buddy_FaceBookLoginFail", "FaceBook Login Fail"));
        // The tab shows again what the login left: the friends, or the placard.
        if (FriendsInfo_FaceBook* tab = self.Get()) tab->m_dirtyInfo = true;
    });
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
        FriendSlotInfo* slot = AddSlot();
        slot->SetFriendInfo(info);
        // An invitation names the friend by their id on the social network.
        slot->m_playerInfo.m_socialId = social.id;
    }
}
