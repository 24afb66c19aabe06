#include "match_ui/UIPopup_Matching_MultiPlayer.h"

#include <cmath>

#include "match_ui/RoomManager.h"
#include "network/Channel_Sender.h"
#include "shell/StringUtil.h"
#include "shell/Util.h"
#include "ui/PopupLayer.h"
#include "ui/UIPopupHandler.h"

UIPopup_Matching_MultiPlayer* UIPopup_Matching_MultiPlayer::Create(PopupLayer& layer) {
    ui::PopupFrame frame =
        ui::MakePopupFrame(layer.root, "UIPopup_Matching_MultiPlayer",
                           ui::Txt("Multi_Waiting_Title", "Finding players"), 760, nullptr);
    auto* popup = frame.root->AddComponent<UIPopup_Matching_MultiPlayer>();
    rt::GameObject* card = frame.card;
    popup->m_entryAmount =
        ui::Text(card, "EntryAmount", "", 0, -290, 560, 40, ui::text::Body, ui::color::Navy);
    popup->m_myPlayer = RoomPlayerSlot::Build(card, "MyPlayer", -140, -170);
    // Two seats: one other slot facing the user; four seats: three.
    popup->m_otherPlayerList_2.push_back(RoomPlayerSlot::Build(card, "Other2_1", 140, -170));
    for (int k = 0; k < 3; ++k)
        popup->m_otherPlayerList_4.push_back(RoomPlayerSlot::Build(card, "Other4_" + std::to_string(k + 1),
                                                                   k == 0 ? 140.f : (k == 1 ? -140.f : 140.f),
                                                                   k == 0 ? -170.f : -50.f));
    popup->m_waitTime = ui::Text(card, "WaitTime", "", 0, 90, 300, 50, ui::text::Title, ui::color::Navy);
    popup->m_btnBack = &ui::MakeButton(
                            card, "BtnBack", ui::Txt("Common_Back", "Back"), 0, 230, 260, 88,
                            [popup] { popup->OnClick_Back(); }, ui::ButtonStyle::Secondary)
                            ->GetGameObject();
    popup->m_backBar =
        ui::Node(card, "BackBar", 0, 290, 260, 10)->AddComponent<rt::ProgressBar>("Bar", "Bar");
    popup->m_backBar->SetForegroundColor(ui::color::Primary);
    frame.root->SetActive(false);
    layer.popups->AddPopup(popup);
    return popup;
}

std::vector<RoomPlayerSlot>& UIPopup_Matching_MultiPlayer::OtherSlots() {
    return RoomManager::Get().m_maxPlayer == 2 ? m_otherPlayerList_2 : m_otherPlayerList_4;
}

void UIPopup_Matching_MultiPlayer::OnOpenPopup(OnCloseCallback closeCallback) {
    IUIPopup::OnOpenPopup(std::move(closeCallback));
    RoomManager& room = RoomManager::Get();
    for (RoomPlayerSlot& s : m_otherPlayerList_2) s.Clear();
    for (RoomPlayerSlot& s : m_otherPlayerList_4) s.Clear();
    m_myPlayer.Set(room.m_myInfo);
    m_waitSec = 0;
    m_entryAmount->SetText(
        StringUtil::Format(ui::Txt("Multi_0042", "Entry {0}"), ui::Money(room.GetBetMoneyInfo().BetMoney)));
    Util::SetActiveObject(m_btnBack, true);
    Util::SetActiveObject(&m_backBar->GetGameObject(), true);
    m_backBar->SetValue(1);
    const bool four = room.m_maxPlayer == 4;
    for (RoomPlayerSlot& s : m_otherPlayerList_2) Util::SetActiveObject(s.obj, !four);
    for (RoomPlayerSlot& s : m_otherPlayerList_4) Util::SetActiveObject(s.obj, four);
    room.m_playersDirty = true;
}

void UIPopup_Matching_MultiPlayer::Update() {
    m_waitSec += GetRuntime().DeltaTime();
    const int whole = static_cast<int>(m_waitSec);
    m_waitTime->SetText(StringUtil::Format("{0,0:00} : {1,0:00}", whole / 60, whole % 60));
    if (m_btnBack->ActiveSelf()) {
        m_backBar->SetValue(std::max(0.f, 1.f - m_waitSec / m_enableBackMaxTime));
        if (m_waitSec >= m_enableBackMaxTime) {
            Util::SetActiveObject(m_btnBack, false);
            Util::SetActiveObject(&m_backBar->GetGameObject(), false);
        }
    }
    RoomManager& room = RoomManager::Get();
    if (!room.m_playersDirty) return;
    room.m_playersDirty = false;
    RoomPlayerSlot::Redraw(OtherSlots(), room.m_lstPlayers, room.m_myInfo.iUid);
}

void UIPopup_Matching_MultiPlayer::OnClick_Back() {
    if (Channel_Sender* sender = Channel_Sender::Get()) sender->ROOM_MATCH_EXIT();
}
