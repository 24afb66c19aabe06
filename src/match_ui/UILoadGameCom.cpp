#include "match_ui/UILoadGameCom.h"

#include <vector>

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
    // The name offered is the date of the moment the save was offered, a moment before the save's
    // own: a row named by a date shows that one date, with the players on the line beneath it.
    const bool nameIsDate =
        data.saveDate.rfind(data.saveName, 0) == 0 || SaveManager::IsDateText(data.saveName);
    std::string players =
        StringUtil::Format(ui::Txt("Setup_Players", std::string(PlayerCountFormat)), data.PlayedSeatCount());
    std::string names;
    for (const SaveDataPlayerFormat& seat : data.playerList) {
        if (seat.userId == -1 || seat.name.empty()) continue;
        names += (names.empty() ? "" : ", ") + seat.name;
    }
    if (!names.empty()) players += ": " + names;
    if (data.unreadable) players = ui::Txt("Save_Unreadable", "This saved game cannot be read.");
    rt::Label* lines[] = {dateLabel, playerCountLabel};
    std::vector<std::string> texts;
    if (!nameIsDate) texts.push_back(data.saveDate);
    texts.push_back(players);
    for (std::size_t k = 0; k < 2; ++k) {
        lines[k]->SetEllipsis(true);
        lines[k]->SetText(k < texts.size() ? texts[k] : std::string());
        lines[k]->GetGameObject().SetActive(k < texts.size());
    }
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
