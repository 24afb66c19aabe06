#include "match_ui/UIPopup_Matching_MultiMode.h"

#include "match_ui/MatchUIBuilder.h"
#include "match_ui/RoomManager.h"
#include "shell/Util.h"
#include "ui/PopupLayer.h"
#include "ui/UIPopupHandler.h"

UIPopup_Matching_MultiMode* UIPopup_Matching_MultiMode::Create(PopupLayer& layer) {
    ui::PopupFrame frame = ui::MakePopupFrame(layer.root, "UIPopup_Matching_MultiMode",
                                              ui::Key("Multi_Mode", "Game Mode"), 560, [] {});
    auto* popup = frame.root->AddComponent<UIPopup_Matching_MultiMode>();
    frame.close->SetOnClick([popup] { popup->OnClick_Prev(); });
    rt::Button* classic = ui::MakeToggle(frame.card, "Btn_Classic", ui::Key("Multi_Classic", "Classic"), -140,
                                         -80, 250, 150, [popup] { popup->OnClick_Classic(); });
    rt::Button* popular = ui::MakeToggle(frame.card, "Btn_Popular", ui::Key("Multi_Popular", "Popular"), 140,
                                         -80, 250, 150, [popup] { popup->OnClick_Popular(); });
    popup->m_classic_On = ui::ToggleOn(classic);
    popup->m_classic_Off = ui::ToggleOff(classic);
    popup->m_popular_On = ui::ToggleOn(popular);
    popup->m_popular_Off = ui::ToggleOff(popular);
    ui::MakeButton(
        frame.card, "BtnGuide", ui::Key("Mode_Guide", "Mode Guide"), 0, 50, 300, 64,
        [popup] { popup->OnClick_Guide(); }, ui::ButtonStyle::Secondary);
    ui::MakeButton(
        frame.card, "BtnPrev", ui::Key("Common_Back", "Back"), -150, 180, 260, 88,
        [popup] { popup->OnClick_Prev(); }, ui::ButtonStyle::Secondary);
    ui::MakeButton(frame.card, "BtnNext", ui::Key("Common_Next", "Next"), 150, 180, 260, 88, [popup] {
        popup->OnClick_Next();
    })->SetDefault(true);
    frame.root->SetActive(false);
    layer.popups->AddPopup(popup);
    return popup;
}

void UIPopup_Matching_MultiMode::OnOpenPopup(OnCloseCallback closeCallback) {
    IUIPopup::OnOpenPopup(std::move(closeCallback));
    Show();
}

// Redraws both toggles from the stored mode. A single comparison decides, so a mode other than
// POPULAR shows as classic, and exactly one toggle is lit.
void UIPopup_Matching_MultiMode::Show() {
    const bool popular = RoomManager::Get().m_gameMode == MULTI_GAMEMODE::POPULAR;
    Util::SetActiveObject(m_classic_On, !popular);
    Util::SetActiveObject(m_classic_Off, popular);
    Util::SetActiveObject(m_popular_On, popular);
    Util::SetActiveObject(m_popular_Off, !popular);
}

void UIPopup_Matching_MultiMode::OnClick_Classic() {
    // Stored before Show, which reads the mode back from RoomManager.
    RoomManager::Get().m_gameMode = MULTI_GAMEMODE::CLASSIC;
    Show();
}

void UIPopup_Matching_MultiMode::OnClick_Popular() {
    RoomManager::Get().m_gameMode = MULTI_GAMEMODE::POPULAR;
    Show();
}

void UIPopup_Matching_MultiMode::OnClick_Next() {
    if (UIPopupHandler* popups = UIPopupHandler::Get()) {
        // Closed first, so that the two are not open together; the mode stays in RoomManager for
        // the second popup.
        popups->ClosePopup(POPUP_TYPE::MATCHING_MULTIMODE);
        popups->OpenPopup(POPUP_TYPE::MATCHING_MULTISTEP02);
    }
}

void UIPopup_Matching_MultiMode::OnClick_Guide() {
    // Over this popup, which stays open beneath it.
    if (UIPopupHandler* popups = UIPopupHandler::Get()) popups->OpenPopup(POPUP_TYPE::MULTI_MODE_GUIDE);
}

void UIPopup_Matching_MultiMode::OnClick_Prev() {
    if (UIPopupHandler* popups = UIPopupHandler::Get()) popups->ClosePopup(POPUP_TYPE::MATCHING_MULTIMODE);
}
