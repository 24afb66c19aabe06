#include "match_ui/UIPopup_FriendGameStep01.h"

#include <charconv>

#include "match_ui/MatchUIBuilder.h"
#include "match_ui/RoomManager.h"
#include "network/Channel_Sender.h"
#include "shell/MainUserDataInfo.h"
#include "shell/Util.h"
#include "ui/PopupLayer.h"
#include "ui/UIHandler_MsgBox.h"
#include "ui/UIPopupHandler.h"

UIPopup_FriendGameStep01* UIPopup_FriendGameStep01::Create(PopupLayer& layer) {
    ui::PopupFrame frame = ui::MakePopupFrame(layer.root, "UIPopup_FriendGameStep01",
                                              ui::Key("Lobby_PlayFriend", "Play with Buddies"), 860, [] {});
    auto* popup = frame.root->AddComponent<UIPopup_FriendGameStep01>();
    frame.close->SetOnClick([popup] { popup->OnClick_Back(); });
    rt::GameObject* card = frame.card;
    // The tabs below the title bar, not over it.
    rt::Button* create = ui::MakeToggle(card, "TabCreate", ui::Key("Friend_Create", "Make a room"), -140,
                                        -300, 260, 70, [popup] { popup->OnClick_CreateTab(); });
    rt::Button* join = ui::MakeToggle(card, "TabJoin", ui::Key("Friend_Join", "Join a room"), 140, -300, 260,
                                      70, [popup] { popup->OnClick_JoinTab(); });
    popup->m_tabCreate_On = ui::ToggleOn(create);
    popup->m_tabCreate_Off = ui::ToggleOff(create);
    popup->m_tabJoin_On = ui::ToggleOn(join);
    popup->m_tabJoin_Off = ui::ToggleOff(join);
    // The user's coins, with the coin.
    ui::Box(card, "GoldIcon", "Coin", -70, -228, 36, 36);
    popup->m_myGold =
        ui::Text(card, "MyGold", "", 50, -228, 200, 40, ui::text::Body, ui::color::Navy, rt::TextAlign::Left);

    popup->m_panelCreate = ui::Node(card, "PanelCreate");
    popup->m_choice.m_friendRoom = true;
    popup->m_choice.Build(popup->m_panelCreate, -130, 40);
    ui::MakeButton(popup->m_panelCreate, "BtnCreateRoom", ui::Key("Friend_CreateRoom", "Make room"), 0, 200,
                   300, 88, [popup] { popup->OnClick_CreateRoom(); });

    popup->m_panelJoin = ui::Node(card, "PanelJoin");
    ui::Text(popup->m_panelJoin, "JoinTitle", ui::Key("Friend_RoomNumber", "Room number"), 0, -120, 500, 44,
             ui::text::Body, ui::color::Navy);
    popup->m_joinRoomCode = ui::MakeInputField(popup->m_panelJoin, "InputRoomCode", "", 0, -40, 400, 80);
    popup->m_joinRoomCode->SetMaxLength(9);
    ui::MakeButton(popup->m_panelJoin, "BtnJoinRoom", ui::Key("Friend_JoinRoom", "Join"), 0, 200, 300, 88,
                   [popup] { popup->OnClick_JoinRoom(); });
    ui::MakeButton(
        card, "BtnBack", ui::Key("Common_Back", "Back"), 0, 330, 260, 80, [popup] { popup->OnClick_Back(); },
        ui::ButtonStyle::Secondary);
    frame.root->SetActive(false);
    layer.popups->AddPopup(popup);
    return popup;
}

void UIPopup_FriendGameStep01::OnOpenPopup(OnCloseCallback closeCallback) {
    IUIPopup::OnOpenPopup(std::move(closeCallback));
    const MainUserDataInfo* user = MainUserDataInfo::Get();
    // Without user data the amount shown is that of 0 coins.
    m_myGold->SetText(ui::Money(user ? user->m_basicInfo.iGameMoney : 0));
    m_choice.ShowColor();
    // Asks for one refresh of the stakes, which the next Update carries out.
    m_bRefreshBetMoney = true;
    ShowTab(true);
}

void UIPopup_FriendGameStep01::Update() {
    if (!m_bRefreshBetMoney) return;
    // Cleared before the refresh, so a new request made during it would be kept for the following
    // Update.
    m_bRefreshBetMoney = false;
    m_choice.RefreshBetMoney();
}

// Sets all six objects from one flag, so the lit tab and the visible panel cannot disagree.
void UIPopup_FriendGameStep01::ShowTab(bool create) {
    Util::SetActiveObject(m_tabCreate_On, create);
    Util::SetActiveObject(m_tabCreate_Off, !create);
    Util::SetActiveObject(m_tabJoin_On, !create);
    Util::SetActiveObject(m_tabJoin_Off, create);
    Util::SetActiveObject(m_panelCreate, create);
    Util::SetActiveObject(m_panelJoin, !create);
}

void UIPopup_FriendGameStep01::OnClick_CreateTab() {
    ShowTab(true);
}

void UIPopup_FriendGameStep01::OnClick_JoinTab() {
    ShowTab(false);
}

void UIPopup_FriendGameStep01::OnClick_CreateRoom() {
    // If the money check fails, no request goes out and the popup stays as it is.
    if (!RoomChoiceView::CheckMoney()) return;
    if (Channel_Sender* sender = Channel_Sender::Get()) sender->CS_ROOM_MAKE_REQ();
}

void UIPopup_FriendGameStep01::OnClick_JoinRoom() {
    const std::string& text = m_joinRoomCode->Text();
    // An empty field is ignored without a message.
    if (text.empty()) return;
    int number = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
    // The whole text must be a number. For "12a", from_chars reads 12 without an error but stops
    // at the "a", so the end check rejects it; "abc" already fails with an error code.
    if (ec != std::errc{} || end != text.data() + text.size()) {
        // Not a number: the server would find no such room either.
        if (UIHandler_MsgBox* box = UIHandler_MsgBox::Get())
            box->SetMessageBox(ui::Txt("Error", "Error"),
                               ui::Txt("Friend_BadNumber", "Type the room's number."));
        return;
    }
    RoomManager::JoinFriendRoom(number);
}

void UIPopup_FriendGameStep01::OnClick_Back() {
    if (UIPopupHandler* popups = UIPopupHandler::Get()) popups->ClosePopup(POPUP_TYPE::FRIENDGAME_STEP_01);
}
