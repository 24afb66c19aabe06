/*
 * Takes a name for the running match, saves under it if the user says yes, and loads the lobby
 * after either answer. Build has to run before Show, because it creates the name field that Show
 * fills with the current date text. MatchPopup does the opening and closing, and both button
 * handlers go through Hide.
 */
#include "match_ui/SaveGamePopup.h"

#include "engine/SaveManager.h"
#include "match_ui/IngameUIHandler.h"
#include "match_ui/MatchPopup.h"
#include "match_ui/MatchUIBuilder.h"
#include "shell/DebugUtil.h"
#include "shell/Util.h"

void SaveGamePopup::Build() {
    rt::GameObject& root = GetGameObject();
    ui::PopupFrame frame =
        ui::MakePopupFrame(&root, "Frame", ui::Txt("Save_Title", "Save Game"), 520, nullptr);
    ui::Text(frame.card, "Question", ui::Txt("Save_Question", "Save this game before you leave?"), 0, -110,
             560, 80, ui::text::Body, ui::color::Navy);
    nameField = ui::MakeInputField(frame.card, "SaveName", "", 0, 0, 520, 76);
    nameField->SetPlaceholder(ui::Txt("Save_NameHint", "Name of the saved game"));
    nameField->SetMaxLength(40);
    ui::MakeButton(frame.card, "BtnYes", ui::Txt("Common_Yes", "Yes"), -150, 170, 260, 88, [this] {
        OnClick_Yes();
    })->SetDefault(true);
    ui::MakeButton(
        frame.card, "BtnNo", ui::Txt("Common_No", "No"), 150, 170, 260, 88, [this] { OnClick_No(); },
        ui::ButtonStyle::Secondary);
    root.SetActive(false);
}

void SaveGamePopup::Show() {
    nameField->SetText(SaveManager::Get().CurrentDateText());
    MatchPopup::Open(*this);
}

void SaveGamePopup::Hide() {
    MatchPopup::Close(*this);
}

void SaveGamePopup::OnClick_Yes() {
    // A failed save leaves a warning in the log; the popup still closes and the lobby still loads.
    if (!SaveManager::Get().SaveGame(nameField->Text())) DebugUtil::Warning("The match could not be saved");
    Hide();
    if (IngameUIHandler* screen = IngameUIHandler::Get()) screen->LoadLobby();
}

// Leaves without calling SaveManager; if there is no IngameUIHandler, the popup just closes.
void SaveGamePopup::OnClick_No() {
    Hide();
    if (IngameUIHandler* screen = IngameUIHandler::Get()) screen->LoadLobby();
}
