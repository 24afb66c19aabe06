#include "match_ui/UIPopup_ExitGameAD.h"

#include "match_ui/MatchExit.h"
#include "match_ui/MatchUIBuilder.h"
#include "ui/PopupLayer.h"
#include "ui/UIPopupHandler.h"

UIPopup_ExitGameAD* UIPopup_ExitGameAD::Create(PopupLayer& layer) {
    UIPopup_ExitGameAD* popup = nullptr;
    ui::PopupFrame frame =
        ui::MakePopupFrame(layer.root, "UIPopup_ExitGameAD", ui::Txt("Exit_Title", "Quit Game"), 480, [] {});
    popup = frame.root->AddComponent<UIPopup_ExitGameAD>();
    popup->titleLabel = frame.title;
    frame.close->SetOnClick([popup] { popup->OnClick_Cancel(); });
    popup->messageLabel =
        ui::Text(frame.card, "Message", "", 0, -30, 560, 200, ui::text::Body, ui::color::Navy);
    ui::MakeButton(frame.card, "BtnOk", ui::Txt("Common_OK", "OK"), -150, 160, 260, 88, [popup] {
        popup->OnClick_Ok();
    })->SetDefault(true);
    ui::MakeButton(
        frame.card, "BtnCancel", ui::Txt("Common_Cancel", "Cancel"), 150, 160, 260, 88,
        [popup] { popup->OnClick_Cancel(); }, ui::ButtonStyle::Secondary);
    frame.root->SetActive(false);
    layer.popups->AddPopup(popup);
    return popup;
}

void UIPopup_ExitGameAD::OnOpenPopup(OnCloseCallback closeCallback) {
    IUIPopup::OnOpenPopup(std::move(closeCallback));
    // The centre banner shows here once the advertising adapter is in.
    const bool inMatch = MatchExit::InMatchScene();
    titleLabel->SetText(inMatch ? ui::Txt("Exit_Stage_Title", "Leave Match")
                                : ui::Txt("Exit_Title", "Quit Game"));
    messageLabel->SetText(inMatch
                              ? ui::Txt("Exit_Stage_Question", "Leave this match and go back to the lobby?")
                              : ui::Txt("Exit_Question", "Do you want to quit Dorvani?"));
}

void UIPopup_ExitGameAD::OnClick_Ok() {
    const bool inMatch = MatchExit::InMatchScene();
    if (UIPopupHandler* popups = UIPopupHandler::Get()) popups->ClosePopup(POPUP_TYPE::EXITGAME_AD);
    if (inMatch)
        MatchExit::StageGotoLobby();
    else
        MatchExit::ApplicationQuit();
}

void UIPopup_ExitGameAD::OnClick_Cancel() {
    if (UIPopupHandler* popups = UIPopupHandler::Get()) popups->ClosePopup(POPUP_TYPE::EXITGAME_AD);
}
