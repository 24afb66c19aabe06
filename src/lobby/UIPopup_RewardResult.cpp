#include "lobby/UIPopup_RewardResult.h"

#include "lobby/LobbyUI.h"
#include "lobby/RewardVideo.h"
#include "match_ui/MatchUIBuilder.h"
#include "runtime/GameObject.h"
#include "shell/MainUserDataInfo.h"
#include "shell/StringUtil.h"
#include "shell/Util.h"
#include "ui/PopupLayer.h"

UIPopup_RewardResult* UIPopup_RewardResult::Create(PopupLayer& layer) {
    ui::PopupFrame frame =
        lobbyui::Frame(layer.root, "UIPopup_RewardResult", "Reward_0101", "Reward", 560, nullptr);
    auto* popup = frame.root->AddComponent<UIPopup_RewardResult>();
    Build(layer, popup, frame.card);
    return popup;
}

void UIPopup_RewardResult::Build(PopupLayer& layer, UIPopup_RewardResult* popup, rt::GameObject* card) {
    ui::Box(card, "Icon", popup->IsCrystal() ? "Crystal" : "Coin", 0, -120, 130, 130);
    popup->m_curCoinLabel = ui::Text(card, "CurCoin", "", 0, 10, 560, 60, ui::text::Large, ui::color::Navy);
    popup->m_nextAdsTime =
        ui::Text(card, "NextAdsTime", "", -150, 170, 280, 80, ui::text::Small, ui::color::Secondary);
    rt::Button* again = lobbyui::LButton(
        card, "BtnWatchAgain", "Reward_0102", "Watch again", -150, 170, 260, 96,
        [popup] { popup->OnClick_WatchAgain(); }, ui::ButtonStyle::Secondary);
    popup->m_watchAgain = &again->GetGameObject();
    ui::Box(popup->m_watchAgain, "Video", "Video", -112, 0, 32, 32);
    rt::GameObject* badge = ui::Node(popup->m_watchAgain, "Badge", 110, -42);
    ui::Box(badge, "Back", ui::sprite::Button, 0, 0, 44, 36, ui::color::Danger);
    popup->m_adsCountLabel = ui::Text(badge, "Count", "0", 0, 0, 44, 32, ui::text::Small, ui::color::White);
    rt::Button* ok = lobbyui::LButton(card, "BtnConfirm", "Common_OK", "OK", 150, 170, 260, 96,
                                      [popup] { popup->OnClick_Confirm(); });
    ok->SetDefault(true);
    popup->GetGameObject().SetActive(false);
    layer.popups->AddPopup(popup);
}

void UIPopup_RewardResult::OnOpenPopup(OnCloseCallback closeCallback) {
    IUIPopup::OnOpenPopup(std::move(closeCallback));
    lobbyui::Sound(EFFECTSOUND_TYPE::CONGRATULATION);
}

void UIPopup_RewardResult::InitData(int curCoin) {
    const bool crystal = IsCrystal();
    if (m_curCoinLabel)
        m_curCoinLabel->SetText(crystal ? StringUtil::Format(ui::Txt("Daily_0106", "{0} crystals"), curCoin)
                                        : StringUtil::Format(ui::Txt("Daily_0103", "{0} coins"), curCoin));
    ShowOffer();
}

// Another video while one would pay now; while its wait runs, the time left instead.
void UIPopup_RewardResult::ShowOffer() {
    const MainUserDataInfo* user = MainUserDataInfo::Get();
    const bool crystal = IsCrystal();
    const int left = !user ? 0 : crystal ? user->m_adsCrystalEnableCount : user->m_adsEnableCount;
    const float wait = RewardVideo::WaitLeft(Kind());
    m_offerWaiting = left > 0 && wait > 0;
    if (m_adsCountLabel) m_adsCountLabel->SetText(std::to_string(left));
    Util::SetActiveObject(m_watchAgain, left > 0 && !m_offerWaiting);
    if (m_nextAdsTime) {
        Util::SetActiveObject(&m_nextAdsTime->GetGameObject(), m_offerWaiting);
        SetWaitingTime();
    }
}

void UIPopup_RewardResult::SetWaitingTime() {
    if (!m_nextAdsTime || !m_offerWaiting) return;
    m_nextAdsTime->SetText(StringUtil::Format(ui::Txt("Reward_NextIn", "Next video in {0}"),
                                              RewardVideo::WaitText(RewardVideo::WaitLeft(Kind()))));
}

REWARDVIDEOTYPE UIPopup_RewardResult::Kind() const {
    return IsCrystal() ? REWARDVIDEOTYPE::REWARD_VIDEO_CRYSTAL : REWARDVIDEOTYPE::REWARD_VIDEO_COIN;
}

void UIPopup_RewardResult::Update() {
    if (!m_offerWaiting) return;
    if (RewardVideo::WaitLeft(Kind()) <= 0) return ShowOffer();
    SetWaitingTime();
}

void UIPopup_RewardResult::OnClick_WatchAgain() {
    lobbyui::Close(GetPopupType());
    RewardVideo::ShowVideo(Kind());
}

void UIPopup_RewardResult::OnClick_Confirm() {
    lobbyui::Close(GetPopupType());
}
