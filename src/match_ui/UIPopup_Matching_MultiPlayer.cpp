#include "match_ui/UIPopup_Matching_MultiPlayer.h"

#include <cmath>
#include <functional>
#include <string>

#include "match_ui/RoomManager.h"
#include "network/Channel_Sender.h"
#include "shell/OptionManager.h"
#include "shell/StringUtil.h"
#include "shell/Util.h"
#include "ui/PopupLayer.h"
#include "ui/UIPopupHandler.h"

namespace {

// A switch beside the back button; returns its mute mark (a dim and a slash over the caption).
rt::GameObject* SoundSwitch(rt::GameObject* card, const std::string& name, ui::TextKey caption, float x,
                            std::function<void()> onClick) {
    rt::Button* b =
        ui::MakeButton(card, name, caption, x, 230, 130, 64, std::move(onClick), ui::ButtonStyle::Secondary);
    if (rt::Label* label = ui::ButtonLabel(b)) label->SetFontSize(ui::text::Small);
    rt::GameObject* mute = ui::Node(&b->GetGameObject(), "Mute", 0, 0, 130, 64);
    ui::Box(mute, "Dim", ui::sprite::Button, 0, 0, 130, 64, rt::Color{0.55f, 0.58f, 0.65f, 0.6f});
    ui::Box(mute, "Slash", "Rect", 0, 0, 6, 70, ui::color::Danger)->GetGameObject().SetLocalRotation(60);
    return mute;
}

}  // namespace

UIPopup_Matching_MultiPlayer* UIPopup_Matching_MultiPlayer::Create(PopupLayer& layer) {
    ui::PopupFrame frame =
        ui::MakePopupFrame(layer.root, "UIPopup_Matching_MultiPlayer",
                           ui::Key("Multi_Waiting_Title", "Finding players"), 760, nullptr);
    auto* popup = frame.root->AddComponent<UIPopup_Matching_MultiPlayer>();
    rt::GameObject* card = frame.card;
    popup->m_entryAmount =
        ui::Text(card, "EntryAmount", "", 0, -268, 560, 40, ui::text::Body, ui::color::Navy);
    popup->m_myPlayer = RoomPlayerSlot::Build(card, "MyPlayer", -140, -170);
    // Two seats: one other slot facing the user; four seats: three.
    popup->m_otherPlayerList_2.push_back(RoomPlayerSlot::Build(card, "Other2_1", 140, -170));
    for (int k = 0; k < 3; ++k)
        popup->m_otherPlayerList_4.push_back(RoomPlayerSlot::Build(card, "Other4_" + std::to_string(k + 1),
                                                                   k == 0 ? 140.f : (k == 1 ? -140.f : 140.f),
                                                                   k == 0 ? -170.f : -50.f));
    popup->m_waitTime = ui::Text(card, "WaitTime", "", 0, 90, 300, 50, ui::text::Title, ui::color::Navy);
    popup->m_btnBack = &ui::MakeButton(
                            card, "BtnBack", ui::Key("Common_Back", "Back"), 0, 230, 260, 88,
                            [popup] { popup->OnClick_Back(); }, ui::ButtonStyle::Secondary)
                            ->GetGameObject();
    popup->m_muteBGMIcon = SoundSwitch(card, "BtnMusic", ui::Key("Multi_Music", "Music"), -235,
                                       [popup] { popup->OnClick_Mute_BackMusic(); });
    popup->m_muteEffectSoundIcon = SoundSwitch(card, "BtnEffects", ui::Key("Multi_Effects", "Effects"), 235,
                                               [popup] { popup->OnClick_Mute_EffectSound(); });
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
    OptionManager* options = OptionManager::Get();
    Util::SetActiveObject(m_muteBGMIcon, options && !options->GetBGMSoundOption());
    Util::SetActiveObject(m_muteEffectSoundIcon, options && !options->GetEffectSoundOption());
    m_waitSec = 0;
    ShowEntryAmount();
    Util::SetActiveObject(m_btnBack, true);
    const bool four = room.m_maxPlayer == 4;
    for (RoomPlayerSlot& s : m_otherPlayerList_2) Util::SetActiveObject(s.obj, !four);
    for (RoomPlayerSlot& s : m_otherPlayerList_4) Util::SetActiveObject(s.obj, four);
    room.m_playersDirty = true;
}

void UIPopup_Matching_MultiPlayer::Update() {
    m_waitSec += GetRuntime().DeltaTime();
    const int whole = static_cast<int>(m_waitSec);
    m_waitTime->SetText(StringUtil::Format("{0,0:00} : {1,0:00}", whole / 60, whole % 60));
    RoomManager& room = RoomManager::Get();
    if (!room.m_playersDirty) return;
    room.m_playersDirty = false;
    ShowEntryAmount();
    RoomPlayerSlot::Redraw(OtherSlots(), room.m_lstPlayers, room.m_myInfo.iUid);
}

void UIPopup_Matching_MultiPlayer::ShowEntryAmount() {
    m_entryAmount->SetText(StringUtil::Format(ui::Txt("Multi_0042", "Entry {0}"),
                                              ui::Money(RoomManager::Get().RoomBetMoneyInfo().BetMoney)));
}

void UIPopup_Matching_MultiPlayer::OnClick_Mute_BackMusic() {
    OptionManager* options = OptionManager::Get();
    if (!options) return;
    // Holds the setting from before the click, which is also the new state of the mark: sound that
    // was on is now off, so the mark appears.
    const bool on = options->GetBGMSoundOption();
    options->SetBGMSoundOption(!on);
    Util::SetActiveObject(m_muteBGMIcon, on);
}

void UIPopup_Matching_MultiPlayer::OnClick_Mute_EffectSound() {
    OptionManager* options = OptionManager::Get();
    if (!options) return;
    const bool on = options->GetEffectSoundOption();
    options->SetEffectSoundOption(!on);
    Util::SetActiveObject(m_muteEffectSoundIcon, on);
}

void UIPopup_Matching_MultiPlayer::OnClick_Back() {
    // Cancelling is open for as long as the matching runs: the server may start the room at any
    // moment, and its answer to the exit decides (RoomMessageHandler).
    RoomManager::Get().m_exitRequested = true;
    if (Channel_Sender* sender = Channel_Sender::Get()) sender->ROOM_MATCH_EXIT();
}
