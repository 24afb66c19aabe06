#include "match_ui/UIPopup_Matching_MultiStep02.h"

#include "match_ui/MatchUIBuilder.h"
#include "match_ui/RoomManager.h"
#include "network/Channel_Sender.h"
#include "shell/MainUserDataInfo.h"
#include "shell/Util.h"
#include "ui/PopupLayer.h"
#include "ui/UIPopupHandler.h"

UIPopup_Matching_MultiStep02* UIPopup_Matching_MultiStep02::Create(PopupLayer& layer) {
    ui::PopupFrame frame = ui::MakePopupFrame(layer.root, "UIPopup_Matching_MultiStep02",
                                              ui::Key("Lobby_PlayOnline", "Play Online"), 900, [] {});
    auto* popup = frame.root->AddComponent<UIPopup_Matching_MultiStep02>();
    frame.close->SetOnClick([popup] { popup->OnClick_Prev(); });
    rt::GameObject* card = frame.card;
    // The user's coins and crystals, each with its icon, below the title bar.
    ui::Box(card, "GoldIcon", "Coin", -230, -330, 36, 36);
    popup->m_myGold = ui::Text(card, "MyGold", "", -120, -330, 180, 40, ui::text::Body, ui::color::Navy,
                               rt::TextAlign::Left);
    ui::Box(card, "CashIcon", "Crystal", 70, -330, 36, 36);
    popup->m_myCash = ui::Text(card, "MyCash", "", 180, -330, 180, 40, ui::text::Body, ui::color::Navy,
                               rt::TextAlign::Left);
    rt::Button* two = ui::MakeToggle(card, "Btn_Player_2", ui::Key("Common_2P", "2P"), -130, -255, 220, 80,
                                     [popup] { popup->OnClick_Player(2); });
    rt::Button* four = ui::MakeToggle(card, "Btn_Player_4", ui::Key("Common_4P", "4P"), 130, -255, 220, 80,
                                      [popup] { popup->OnClick_Player(4); });
    popup->m_player_2_On = ui::ToggleOn(two);
    popup->m_player_2_Off = ui::ToggleOff(two);
    popup->m_player_4_On = ui::ToggleOn(four);
    popup->m_player_4_Off = ui::ToggleOff(four);
    popup->m_choice.Build(card, -140, 40);
    ui::MakeButton(
        card, "BtnPrev", ui::Key("Common_Back", "Back"), -150, 330, 260, 88,
        [popup] { popup->OnClick_Prev(); }, ui::ButtonStyle::Secondary);
    ui::MakeButton(card, "BtnPlay", ui::Key("Common_Play", "Play"), 150, 330, 260, 88, [popup] {
        popup->OnClick_Play();
    })->SetDefault(true);
    frame.root->SetActive(false);
    layer.popups->AddPopup(popup);
    return popup;
}

void UIPopup_Matching_MultiStep02::OnOpenPopup(OnCloseCallback closeCallback) {
    IUIPopup::OnOpenPopup(std::move(closeCallback));
    const MainUserDataInfo* user = MainUserDataInfo::Get();
    // Read once per opening, so the amounts do not follow later changes; without user data both
    // are drawn from 0.
    m_myGold->SetText(ui::Money(user ? user->m_basicInfo.iGameMoney : 0));
    m_myCash->SetText(ui::Money(user ? user->m_basicInfo.iCash : 0));
    RoomManager& room = RoomManager::Get();
    // A seat count other than 2 becomes 4, so the toggles and the stored value agree: a leftover 3
    // or 0 turns into 4.
    if (room.m_maxPlayer != 2) room.m_maxPlayer = 4;
    ShowSeats();
    m_choice.ShowColor();
    // Makes the next Update refresh the stake once.
    m_bRefreshBetMoney = true;
}

void UIPopup_Matching_MultiStep02::Update() {
    // One refresh per request: the flag is lowered before the call, so later frames return here.
    if (!m_bRefreshBetMoney) return;
    m_bRefreshBetMoney = false;
    m_choice.RefreshBetMoney();
}

void UIPopup_Matching_MultiStep02::ShowSeats() {
    const bool two = RoomManager::Get().m_maxPlayer == 2;
    Util::SetActiveObject(m_player_2_On, two);
    Util::SetActiveObject(m_player_2_Off, !two);
    Util::SetActiveObject(m_player_4_On, !two);
    Util::SetActiveObject(m_player_4_Off, two);
}

// The count is stored first, because ShowSeats reads it back. The toggles pass 2 or 4, which fit
// the eight-bit value.
void UIPopup_Matching_MultiStep02::OnClick_Player(int seats) {
    RoomManager::Get().m_maxPlayer = static_cast<std::uint8_t>(seats);
    ShowSeats();
    m_choice.RefreshBetMoney();
}

void UIPopup_Matching_MultiStep02::OnClick_Play() {
    // A failed check ends the click before a request goes out.
    if (!RoomChoiceView::CheckMoney()) return;
    if (Channel_Sender* sender = Channel_Sender::Get()) sender->ROOM_MATCH_REQ();
}

void UIPopup_Matching_MultiStep02::OnClick_Prev() {
    if (UIPopupHandler* popups = UIPopupHandler::Get()) popups->ClosePopup(POPUP_TYPE::MATCHING_MULTISTEP02);
}
