/*
 * Shows a level and an amount of experience in a small panel. Build must run first, because it
 * creates the labels that SetData writes; Show and Close then hand the panel to MatchPopup.
 */
#include "match_ui/UIPopup_LevelUp.h"

#include <string>

#include "match_ui/MatchPopup.h"
#include "match_ui/MatchUIBuilder.h"
#include "shell/StringUtil.h"
#include "shell/Util.h"

void UIPopup_LevelUp::Build() {
    rt::GameObject& root = GetGameObject();
    ui::PopupFrame frame =
        ui::MakePopupFrame(&root, "Frame", ui::Txt("Popup_LevelUp", "Level Up!"), 460, [this] { Close(); });
    ui::Box(frame.card, "Star", "Star", 0, -60, 150, 150, ui::color::Gold);
    levelLabel = ui::Text(frame.card, "Level", "", 0, -56, 120, 70, ui::text::Large, ui::color::Navy);
    expLabel = ui::Text(frame.card, "Exp", "", 0, 60, 500, 50, ui::text::Title, ui::color::Navy);
    ui::MakeButton(frame.card, "BtnOK", ui::Txt("Common_OK", "OK"), 0, 160, 260, 80, [this] {
        Close();
    })->SetDefault(true);
    // The panel starts hidden, with both labels empty until SetData.
    root.SetActive(false);
}

void UIPopup_LevelUp::SetData(int level, int exp) {
    levelLabel->SetText(std::to_string(level));
    // An exp of 50 reads EXP +50.
    expLabel->SetText(StringUtil::Format("EXP +{0}", exp));
}

void UIPopup_LevelUp::Show() {
    MatchPopup::Open(*this);
}

void UIPopup_LevelUp::Close() {
    MatchPopup::Close(*this);
}
