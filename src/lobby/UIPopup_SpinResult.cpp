#include "lobby/UIPopup_SpinResult.h"

#include "lobby/LobbyUI.h"
#include "lobby/RewardVideo.h"
#include "match_ui/MatchUIBuilder.h"
#include "runtime/GameObject.h"
#include "shell/MainUserDataInfo.h"
#include "shell/StringUtil.h"
#include "shell/Util.h"
#include "ui/PopupLayer.h"

UIPopup_SpinResult* UIPopup_SpinResult::Create(PopupLayer& layer) {
    ui::PopupFrame frame =
        lobbyui::Frame(layer.root, "UIPopup_SpinResult", "Spin_0103", "You won!", 620, nullptr);
    auto* popup = frame.root->AddComponent<UIPopup_SpinResult>();
    rt::GameObject* card = frame.card;
    ui::Box(card, "Coin", "Coin", 0, -150, 130, 130);
    popup->m_curCoinLabel = ui::Text(card, "CurCoin", "", 0, -30, 560, 60, ui::text::Large, ui::color::Navy);
    popup->m_nextAdsTime =
        ui::Text(card, "NextAdsTime", "", 0, 60, 560, 40, ui::text::Body, ui::color::Secondary);
    rt::Button* again = lobbyui::LButton(
        card, "BtnSpinAgain", "Spin_0104", "Spin again", -150, 200, 260, 96,
        [popup] { popup->OnClick_SpinAgain(); }, ui::ButtonStyle::Secondary);
    // Keeps the whole button object, so hiding it also hides the video icon and the count badge
    // parented to it.
    popup->m_watchAgain = &again->GetGameObject();
    ui::Box(popup->m_watchAgain, "Video", "Video", -112, 0, 32, 32);
    rt::GameObject* badge = ui::Node(popup->m_watchAgain, "Badge", 110, -42);
    ui::Box(badge, "Back", ui::sprite::Button, 0, 0, 44, 36, ui::color::Danger);
    popup->m_adsCountLabel = ui::Text(badge, "Count", "0", 0, 0, 44, 32, ui::text::Small, ui::color::White);
    rt::Button* ok = lobbyui::LButton(card, "BtnConfirm", "Common_OK", "OK", 150, 200, 260, 96,
                                      [popup] { popup->OnClick_Confirm(); });
    ok->SetDefault(true);
    frame.root->SetActive(false);
    layer.popups->AddPopup(popup);
    return popup;
}

void UIPopup_SpinResult::OnOpenPopup(OnCloseCallback closeCallback) {
    IUIPopup::OnOpenPopup(std::move(closeCallback));
    lobbyui::Sound(EFFECTSOUND_TYPE::CONGRATULATION);
}

void UIPopup_SpinResult::InitData(int curCoin) {
    if (m_curCoinLabel) {
        m_curCoinLabel->SetText(StringUtil::Format(ui::Txt("Daily_0103", "{0} coins"), curCoin));
        Util::SetActiveObject(&m_curCoinLabel->GetGameObject(), curCoin > 0);
    }
    ShowOffer();
}

// The spin-again button while a video spin would pay now; otherwise the wait until the next one
// (none is offered that would only be refused after a whole video).
void UIPopup_SpinResult::ShowOffer() {
    const MainUserDataInfo* user = MainUserDataInfo::Get();
    const int left = user ? user->m_spinAdsEnableCount : 0;
    m_offerWaiting = left > 0 && RewardVideo::WaitLeft(REWARDVIDEOTYPE::SPIN_AGAIN) > 0;
    if (left <= 0 || m_offerWaiting) {
        Util::SetActiveObject(m_watchAgain, false);
        if (m_nextAdsTime) Util::SetActiveObject(&m_nextAdsTime->GetGameObject(), true);
        SetWaitingTime();
    } else {
        if (m_nextAdsTime) Util::SetActiveObject(&m_nextAdsTime->GetGameObject(), false);
        if (m_adsCountLabel) m_adsCountLabel->SetText(std::to_string(left));
        Util::SetActiveObject(m_watchAgain, true);
    }
}

void UIPopup_SpinResult::SetWaitingTime() {
    const MainUserDataInfo* user = MainUserDataInfo::Get();
    if (!m_nextAdsTime || !user) return;
    if (user->m_spinAdsNextWaitSec < 0) {
        Util::SetActiveObject(&m_nextAdsTime->GetGameObject(), false);
        return;
    }
    m_nextAdsTime->SetText(RewardVideo::WaitText(user->m_spinAdsNextWaitSec));
}

void UIPopup_SpinResult::Update() {
    if (!m_nextAdsTime || !m_nextAdsTime->GetGameObject().ActiveSelf()) return;
    // A wait that ran out while the popup is open brings the offer back.
    if (m_offerWaiting && RewardVideo::WaitLeft(REWARDVIDEOTYPE::SPIN_AGAIN) <= 0) return ShowOffer();
    SetWaitingTime();
}

void UIPopup_SpinResult::OnClick_SpinAgain() {
    lobbyui::Close(POPUP_TYPE::SPIN_RESULT);
    RewardVideo::ShowVideo(REWARDVIDEOTYPE::SPIN_AGAIN);
}

// Confirming closes the spin popup as well as the result, while OnClick_SpinAgain closes only the
// result. The back button takes this same path.
void UIPopup_SpinResult::OnClick_Confirm() {
    lobbyui::Close(POPUP_TYPE::SPIN);
    lobbyui::Close(POPUP_TYPE::SPIN_RESULT);
}

bool UIPopup_SpinResult::HandleBackButton() {
    OnClick_Confirm();
    return true;
}
