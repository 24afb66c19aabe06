#include "match_ui/UIPopup_ExitGameAD.h"

#include <string>

#include "engine/IngameManager.h"
#include "engine/IngameVariables.h"
#include "engine/Player.h"
#include "engine/PlayerController.h"
#include "engine/RoomInfo.h"
#include "match_ui/IngameUIHandler.h"
#include "match_ui/MatchExit.h"
#include "match_ui/MatchUIBuilder.h"
#include "match_ui/RoomManager.h"
#include "platform/GoogleADMobManager.h"
#include "platform/GoogleADMobManager_Banner.h"
#include "shell/StringUtil.h"
#include "ui/PopupLayer.h"
#include "ui/UIPopupHandler.h"

namespace {

// The banner belongs to quitting and to leaving offline matches, never to online ones.
bool BannerWanted() {
    const GoogleADMobManager* ads = GoogleADMobManager::Get();
    // Until the adverts are set up there is nothing to show, so the popup stays compact.
    if (!ads || !ads->alreadyInitialize) return false;
    // Outside a match the question is about quitting, which may carry the banner. The Exists check
    // comes before Get, so the manager is not asked for when there is none.
    if (!MatchExit::InMatchScene() || !IngameManager::Exists()) return true;
    const RoomInfo* info = IngameManager::Get().GetRoomInfo();
    // A match without room info counts as a local one.
    return !info || IngameVariables::IsLocalType(info->type);
}

// An online match the user is still playing in (not finished, not given up, not over).
bool OnlineMatchRunning() {
    if (!IngameManager::Exists() || !PlayerController::Exists()) return false;
    const RoomInfo* info = IngameManager::Get().GetRoomInfo();
    if (!info || IngameVariables::IsLocalType(info->type)) return false;
    if (const IngameUIHandler* screen = IngameUIHandler::Get(); screen && screen->MatchOver()) return false;
    const Player* me = PlayerController::Get().Me();
    return me && !me->isPlayEnd() && me->State() != IngameVariables::PlayerState::GiveUp;
}

}  // namespace

UIPopup_ExitGameAD* UIPopup_ExitGameAD::Create(PopupLayer& layer) {
    UIPopup_ExitGameAD* popup = nullptr;
    ui::PopupFrame frame = ui::MakePopupFrame(layer.root, "UIPopup_ExitGameAD",
                                              ui::Key("Exit_Title", "Quit Game"), CompactHeight, [] {});
    popup = frame.root->AddComponent<UIPopup_ExitGameAD>();
    popup->titleLabel = frame.title;
    popup->m_card = frame.card;
    popup->m_titleBar = frame.card->Find("TitleBar");
    popup->m_close = &frame.close->GetGameObject();
    frame.close->SetOnClick([popup] { popup->OnClick_Cancel(); });
    // Under the banner: what shows while it has not loaded.
    popup->m_adSpace = ui::Node(frame.card, "AdSpace", 0, 0, 600, 500);
    ui::Box(popup->m_adSpace, "BG", ui::sprite::Panel, 0, 0, 600, 500, rt::Color{0.90f, 0.86f, 0.76f, 1});
    popup->messageLabel =
        ui::Text(frame.card, "Message", "", 0, -30, 560, 200, ui::text::Body, ui::color::Navy);
    popup->m_ok =
        &ui::MakeButton(frame.card, "BtnOk", ui::Key("Common_OK", "OK"), -150, 160, 260, 88, [popup] {
             popup->OnClick_Ok();
         })->GetGameObject();
    popup->m_ok->GetComponent<rt::Button>()->SetDefault(true);
    popup->m_cancel = &ui::MakeButton(
                           frame.card, "BtnCancel", ui::Key("Common_Cancel", "Cancel"), 150, 160, 260, 88,
                           [popup] { popup->OnClick_Cancel(); }, ui::ButtonStyle::Secondary)
                           ->GetGameObject();
    popup->Layout(false);
    frame.root->SetActive(false);
    layer.popups->AddPopup(popup);
    return popup;
}

// Positions count from the card's centre, so the top edge is minus half the height: -530 when
// tall, -240 when compact. The title parts sit 40 below that edge, at -490 or -200.
void UIPopup_ExitGameAD::Layout(bool withBanner) {
    tall = withBanner;
    const float height = withBanner ? TallHeight : CompactHeight;
    const float top = -height / 2;
    m_card->SetSize(640, height);
    m_titleBar->SetLocalPosition(0, top + 40);
    titleLabel->GetGameObject().SetLocalPosition(0, top + 40);
    m_close->SetLocalPosition(280, top + 40);
    m_adSpace->SetActive(withBanner);
    // With the banner the question sits between the title and the banner's top, the buttons
    // under its bottom (it is 500 high, in the screen's centre).
    messageLabel->GetGameObject().SetLocalPosition(0, withBanner ? top + 165 : -30);
    messageLabel->GetGameObject().SetSize(560, withBanner ? 150 : 200);
    const float buttonsY = withBanner ? 390 : 160;
    m_ok->SetLocalPosition(-150, buttonsY);
    m_cancel->SetLocalPosition(150, buttonsY);
}

void UIPopup_ExitGameAD::OnOpenPopup(OnCloseCallback closeCallback) {
    IUIPopup::OnOpenPopup(std::move(closeCallback));
    const bool inMatch = MatchExit::InMatchScene();
    titleLabel->SetText(inMatch ? ui::Txt("Exit_Stage_Title", "Leave Match")
                                : ui::Txt("Exit_Title", "Quit Game"));
    std::string message = inMatch
                              ? ui::Txt("Exit_Stage_Question", "Leave this match and go back to the lobby?")
                              : ui::Txt("Exit_Question", "Do you want to quit Dorvani?");
    // Leaving an online match gives it up: the stake stays with the table.
    if (inMatch && OnlineMatchRunning())
        message =
            StringUtil::Format(ui::Txt("Exit_Stage_StakeLost",
                                       "Leave this match? You give it up and lose your stake of {0} coins."),
                               ui::Money(RoomManager::Get().RoomBetMoneyInfo().BetMoney));
    messageLabel->SetText(message);
    const bool banner = BannerWanted();
    Layout(banner);
    if (banner)
        if (auto* center = GoogleADMobManager_BannerCenter::Get()) center->Show();
}

void UIPopup_ExitGameAD::OnDisable() {
    // Hides the banner here just while isShowTime is set; the two buttons hide it without that
    // check.
    if (auto* center = GoogleADMobManager_BannerCenter::Get())
        if (center->isShowTime) center->Hide();
}

void UIPopup_ExitGameAD::OnClick_Ok() {
    // The scene is read first, so that closing the popup cannot change which way out is taken.
    const bool inMatch = MatchExit::InMatchScene();
    if (auto* center = GoogleADMobManager_BannerCenter::Get()) center->Hide();
    if (UIPopupHandler* popups = UIPopupHandler::Get()) popups->ClosePopup(POPUP_TYPE::EXITGAME_AD);
    if (inMatch)
        MatchExit::StageGotoLobby();
    else
        MatchExit::ApplicationQuit();
}

void UIPopup_ExitGameAD::OnClick_Cancel() {
    if (auto* center = GoogleADMobManager_BannerCenter::Get()) center->Hide();
    if (UIPopupHandler* popups = UIPopupHandler::Get()) popups->ClosePopup(POPUP_TYPE::EXITGAME_AD);
}
