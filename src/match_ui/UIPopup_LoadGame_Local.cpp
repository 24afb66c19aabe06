#include "match_ui/UIPopup_LoadGame_Local.h"

#include <string>

#include "engine/SaveManager.h"
#include "match_ui/MatchUIBuilder.h"
#include "match_ui/UILoadGameCom.h"
#include "shell/Util.h"
#include "ui/PopupLayer.h"
#include "ui/UIPopupHandler.h"

UIPopup_LoadGame_Local* UIPopup_LoadGame_Local::Create(PopupLayer& layer) {
    ui::PopupFrame frame = ui::MakePopupFrame(layer.root, "UIPopup_LoadGame_Local",
                                              ui::Key("Popup_LoadGame", "Saved Games"), 1000, [] {});
    auto* popup = frame.root->AddComponent<UIPopup_LoadGame_Local>();
    frame.close->SetOnClick([popup] { popup->OnClick_Close(); });
    const float viewHeight = 760;
    rt::GameObject* view = ui::Node(frame.card, "ScrollView", 0, 10, UILoadGameCom::Width, viewHeight);
    popup->scrollview = view->AddComponent<rt::ScrollView>();
    rt::GameObject* content =
        ui::Node(view, "Grid", 0, -viewHeight / 2 + UILoadGameCom::Height / 2, UILoadGameCom::Width, 0);
    popup->grid = content->AddComponent<rt::Grid>(UILoadGameCom::Width, UILoadGameCom::Height, 0,
                                                  rt::Grid::Arrangement::Vertical);
    popup->scrollview->SetContent(content);
    popup->slotObj = &UILoadGameCom::Make(frame.card, "SlotTemplate")->GetGameObject();
    popup->slotObj->SetActive(false);
    popup->emptyLabel = ui::Text(frame.card, "Empty", ui::Key("Save_Empty", "There are no saved games."), 0,
                                 -100, 560, 60, ui::text::Body, ui::color::Navy);
    ui::MakeButton(
        frame.card, "BtnClose", ui::Key("Common_Close", "Close"), 0, 430, 300, 88,
        [popup] { popup->OnClick_Close(); }, ui::ButtonStyle::Secondary)
        ->SetDefault(true);
    frame.root->SetActive(false);
    layer.popups->AddPopup(popup);
    return popup;
}

void UIPopup_LoadGame_Local::OnOpenPopup(OnCloseCallback closeCallback) {
    IUIPopup::OnOpenPopup(std::move(closeCallback));
    Refresh();
}

void UIPopup_LoadGame_Local::Refresh() {
    LoadSavedData();
    // Only adds rows. After five saves and then three, five rows remain and SetUI hides the last
    // two.
    while (slotlist.size() < dataList.size())
        slotlist.push_back(
            UILoadGameCom::Make(&grid->GetGameObject(), "Slot_" + std::to_string(slotlist.size() + 1)));
    SetUI();
}

void UIPopup_LoadGame_Local::LoadSavedData() {
    dataList = SaveManager::Get().LoadSaveDataList();
}

void UIPopup_LoadGame_Local::SetUI() {
    for (std::size_t k = 0; k < slotlist.size(); ++k) {
        // Rows past the end of dataList keep their old data and are only hidden.
        const bool used = k < dataList.size();
        if (used) slotlist[k]->SetData(this, dataList[k]);
        Util::SetActiveObject(&slotlist[k]->GetGameObject(), used);
    }
    Util::SetActiveObject(&emptyLabel->GetGameObject(), dataList.empty());
    // Laid out after the rows have been switched on or off, and only then is the scroll position
    // reset.
    grid->Reposition();
    scrollview->ResetPosition();
}

void UIPopup_LoadGame_Local::OnClick_Close() {
    if (UIPopupHandler* popups = UIPopupHandler::Get()) popups->ClosePopup(POPUP_TYPE::LOADGAME_LOCAL);
}
