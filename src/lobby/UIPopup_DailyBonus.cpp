/*
 * Shows the daily bonus and offers two ways to take it. Create builds the hidden popup and keeps
 * pointers to the labels; InitData then fills them for each showing, and SetRemainCount may follow
 * to show the badge on the video button. Both buttons close the popup first: collecting then sends
 * DAILY_BONUS_REQ, while doubling starts a video and sends nothing itself.
 */
#include "lobby/UIPopup_DailyBonus.h"

#include "lobby/LobbyUI.h"
#include "lobby/RewardVideo.h"
#include "match_ui/MatchUIBuilder.h"
#include "network/Channel_Sender.h"
#include "runtime/GameObject.h"
#include "shell/StringUtil.h"
#include "shell/Util.h"
#include "ui/PopupLayer.h"

UIPopup_DailyBonus* UIPopup_DailyBonus::Create(PopupLayer& layer) {
    ui::PopupFrame frame =
        lobbyui::Frame(layer.root, "UIPopup_DailyBonus", "Daily_0101", "Daily Bonus", 720, nullptr);
    auto* popup = frame.root->AddComponent<UIPopup_DailyBonus>();
    rt::GameObject* card = frame.card;
    popup->m_dayCountLabel =
        ui::Text(card, "DayCount", "", 0, -240, 560, 50, ui::text::Title, ui::color::Navy);
    ui::Box(card, "Coin", "Coin", 0, -120, 130, 130);
    popup->m_curCoinLabel = ui::Text(card, "CurCoin", "", 0, 0, 560, 60, ui::text::Large, ui::color::Navy);
    popup->m_nextCoinLabel =
        ui::Text(card, "NextCoin", "", 0, 70, 560, 40, ui::text::Body, ui::color::Secondary);

    rt::Button* twice = lobbyui::LButton(
        card, "BtnDoubleUp", "Daily_0104", "Double it", -150, 250, 260, 96,
        [popup] { popup->OnClick_DoubleUp(); }, ui::ButtonStyle::Secondary);
    ui::Box(&twice->GetGameObject(), "Video", "Video", -112, 0, 32, 32);
    // Positions count from the button's centre with y growing downwards. The button is 260 by 96,
    // so (110, -42) puts the badge on its upper right corner. Back and count hang under one node
    // so that SetRemainCount can hide them together.
    popup->m_remainCountOb = ui::Node(&twice->GetGameObject(), "Remain", 110, -42);
    ui::Box(popup->m_remainCountOb, "Back", ui::sprite::Button, 0, 0, 44, 36, ui::color::Danger);
    popup->m_remainCountLabel =
        ui::Text(popup->m_remainCountOb, "Count", "0", 0, 0, 44, 32, ui::text::Small, ui::color::White);
    rt::Button* collect = lobbyui::LButton(card, "BtnClose", "Daily_0107", "Collect", 150, 250, 260, 96,
                                           [popup] { popup->OnClick_Close(); });
    collect->SetDefault(true);

    // Hidden before it is registered; it appears only when the handler opens it.
    frame.root->SetActive(false);
    layer.popups->AddPopup(popup);
    return popup;
}

// The base takes over the close callback, which is moved and must not be used after this call.
void UIPopup_DailyBonus::OnOpenPopup(OnCloseCallback closeCallback) {
    IUIPopup::OnOpenPopup(std::move(closeCallback));
    lobbyui::Sound(EFFECTSOUND_TYPE::CONGRATULATION);
}

// Resets the whole popup for a new showing. InitData(3, 900, 1200) gives, in the fallback texts,
// "Day 3", "900 coins" and "Tomorrow: 1200 coins". The remaining count goes back to 0 here, so
// SetRemainCount must be called after InitData, not before.
void UIPopup_DailyBonus::InitData(int curDay, int curCoin, int nextCoin) {
    if (m_dayCountLabel)
        m_dayCountLabel->SetText(StringUtil::Format(ui::Txt("Daily_0102", "Day {0}"), curDay));
    if (m_nextCoinLabel)
        m_nextCoinLabel->SetText(StringUtil::Format(ui::Txt("Daily_0105", "Tomorrow: {0} coins"), nextCoin));
    SetCurCoin(curCoin, 0, 0);
    SetRemainCount(0);
}

void UIPopup_DailyBonus::SetCurCoin(int curCoin, int, int) {
    if (m_curCoinLabel)
        m_curCoinLabel->SetText(StringUtil::Format(ui::Txt("Daily_0103", "{0} coins"), curCoin));
}

// The 8-bit count is promoted to int by std::to_string, so 3 is shown as "3" and not as a
// character code. At 0 the badge is hidden, but the button stays usable.
void UIPopup_DailyBonus::SetRemainCount(std::uint8_t remainCount) {
    if (m_remainCountLabel) m_remainCountLabel->SetText(std::to_string(remainCount));
    Util::SetActiveObject(m_remainCountOb, remainCount != 0);
}

// No bonus request is sent from here; what follows the video hangs on the RewardVideoMsg posted
// for DAILY_DOULE.
void UIPopup_DailyBonus::OnClick_DoubleUp() {
    lobbyui::Close(POPUP_TYPE::DAILYBONUS);
    RewardVideo::ShowVideo(REWARDVIDEOTYPE::DAILY_DOULE);
}

void UIPopup_DailyBonus::OnClick_Close() {
    lobbyui::Close(POPUP_TYPE::DAILYBONUS);
    if (Channel_Sender* sender = Channel_Sender::Get()) sender->DAILY_BONUS_REQ(0);
}

// Goes through OnClick_Close so that leaving with the back key sends the request too; merely
// closing the popup would leave the bonus unclaimed.
bool UIPopup_DailyBonus::HandleBackButton() {
    OnClick_Close();
    return true;
}
