/*
 * Builds and runs one row of the saved games list. Make creates the labels and buttons, and
 * SetData must follow to fill them and to store the row's own copy of the save and its list.
 * Continue loads the save through IngameManager, and Delete asks in a message box before
 * SaveManager removes it and the list refreshes.
 */
#include "match_ui/UILoadGameCom.h"

#include "engine/IngameManager.h"
#include "engine/SaveManager.h"
#include "match_ui/MatchUIBuilder.h"
#include "match_ui/RoomManager.h"
#include "match_ui/UIPopup_LoadGame_Local.h"
#include "shell/StringUtil.h"
#include "ui/UIHandler_MsgBox.h"
#include "ui/UIPopupHandler.h"

UILoadGameCom* UILoadGameCom::Make(rt::GameObject* parent, const std::string& name) {
    // The row is drawn 12 units lower than Height, 118 of 130, which leaves a gap between rows
    // placed Height apart.
    rt::GameObject* node = ui::Node(parent, name, 0, 0, Width, Height - 12);
    node->SetLocalScale(1.f);
    auto* entry = node->AddComponent<UILoadGameCom>();
    ui::Box(node, "BG", "Panel", 0, 0, Width, Height - 12, rt::Color{0.9f, 0.86f, 0.77f, 1});
    entry->nameLabel =
        ui::Text(node, "Name", "", -90, -30, 380, 36, ui::text::Body, ui::color::Navy, rt::TextAlign::Left);
    entry->dateLabel = ui::Text(node, "Date", "", -90, 4, 380, 28, ui::text::Small, ui::color::NavyLight,
                                rt::TextAlign::Left);
    entry->playerCountLabel = ui::Text(node, "PlayerCount", "", -90, 34, 380, 28, ui::text::Small,
                                       ui::color::NavyLight, rt::TextAlign::Left);
    ui::MakeButton(node, "BtnLoad", ui::Txt("Save_Continue", "Continue"), 200, -26, 150, 50,
                   [entry] { entry->OnClick_Load(); });
    ui::MakeButton(
        node, "BtnDelete", ui::Txt("Save_Delete", "Delete"), 200, 32, 150, 50,
        [entry] { entry->OnClick_Delete(); }, ui::ButtonStyle::Danger);
    return entry;
}

void UILoadGameCom::SetData(UIPopup_LoadGame_Local* owner, const SaveDataFormat& entry) {
    panel = owner;
    data = entry;
    ui::SetFittedName(nameLabel, data.saveName, ui::text::Body, ui::text::Small);
    dateLabel->SetEllipsis(true);
    dateLabel->SetText(data.saveDate);
    // An unreadable save still gets a row, with this message in place of the player count, so it
    // can be deleted.
    playerCountLabel->SetText(data.unreadable
                                  ? ui::Txt("Save_Unreadable", "This saved game cannot be read.")
                                  : StringUtil::Format(PlayerCountFormat, data.PlayedSeatCount()));
}

void UILoadGameCom::OnClick_Load() {
    // The seats take their colours from the one last chosen for the user's seat, as a new match does.
    IngameManager::Get().SetPlayerColor(static_cast<int>(RoomManager::Get().m_playerColor));
    // The date text, not the name, tells LoadGame which save is meant. After a failure the popups
    // stay open behind the message, so another save can be picked.
    if (!IngameManager::Get().LoadGame(data.saveDate)) {
        if (UIHandler_MsgBox* box = UIHandler_MsgBox::Get())
            box->SetMessageBox(ui::Txt("Error", "Error"),
                               ui::Txt("Save_Unreadable", "This saved game cannot be read."));
        return;
    }
    if (UIPopupHandler* popups = UIPopupHandler::Get()) popups->CloseAllPopup();
}

void UILoadGameCom::OnClick_Delete() {
    // A deleted save cannot come back, so the user confirms first.
    UIHandler_MsgBox* box = UIHandler_MsgBox::Get();
    // Without a message box nobody can confirm, so nothing is deleted.
    if (!box) return;
    const std::string question =
        StringUtil::Format(ui::Txt("Save_DeleteQuestion", "Delete the saved game \"{0}\"?"), data.saveName);
    // The answer comes later, so the callback holds its own copy of the save and the list pointer
    // and does not touch this row, which may be gone by then.
    box->SetMessageBox(ui::Txt("Save_DeleteTitle", "Delete Saved Game"), question,
                       [entry = data, owner = panel] {
                           SaveManager::Get().DeleteSaveData(entry);
                           if (owner) owner->Refresh();
                       });
}
