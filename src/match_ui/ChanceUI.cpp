/*
 * Lets a player spend crystals to choose the face of the next roll. Build lays out a hidden popup,
 * Show refreshes the price in the question and opens it, and a tap on a face goes through OnClick.
 * That checks the turn and the crystals, then sends the choice through MatchServer and closes the
 * popup. The player passed to SetData must be in place before a tap can have any effect.
 */
#include "match_ui/ChanceUI.h"

#include <string>

#include "engine/IngameManager.h"
#include "engine/Player.h"
#include "match_ui/MatchPopup.h"
#include "match_ui/MatchServer.h"
#include "match_ui/MatchUIBuilder.h"
#include "shell/StringUtil.h"
#include "shell/Util.h"
#include "ui/UIHandler_MsgBox.h"

void ChanceUI::Build() {
    rt::GameObject& root = GetGameObject();
    ui::PopupFrame frame =
        ui::MakePopupFrame(&root, "Frame", ui::Txt("Ingame_Chance", "Chance"), 600, [this] { Close(); });
    // Title, question, two rows of faces and Cancel, each clear of the next.
    questionLabel = ui::Text(frame.card, "Question", "", 0, -170, 560, 80, ui::text::Body, ui::color::Navy);
    for (int face = 1; face <= 6; ++face) {
        // Faces fill a grid of three columns and two rows. Face 5 gives column 4 % 3 = 1 and row 4
        // / 3 = 1, so it sits at x 0, y 80.
        const float x = -200 + float((face - 1) % 3) * 200;
        const float y = -50 + float((face - 1) / 3) * 130;
        rt::Button* button = ui::MakeButton(
            frame.card, "Btn_" + std::to_string(face), "", x, y, 110, 110, [this, face] { OnClick(face); },
            ui::ButtonStyle::Plain);
        ui::Box(&button->GetGameObject(), "Face", StringUtil::Format("dice_0{0}", face), 0, 0, 84, 84);
    }
    ui::MakeButton(
        frame.card, "BtnCancel", ui::Txt("Common_Cancel", "Cancel"), 0, 222, 260, 80,
        [this] { OnClick_Cancel(); }, ui::ButtonStyle::Secondary);
    root.SetActive(false);
}

void ChanceUI::SetPrice(int newPrice) {
    price = newPrice;
    if (questionLabel)
        questionLabel->SetText(StringUtil::Format(
            ui::Txt("Ingame_ChanceQuestion", "Choose the face of your roll for {0} crystals."), price));
}

void ChanceUI::Show() {
    // Writes the question again from the stored price, since Build leaves the label empty.
    SetPrice(price);
    MatchPopup::Open(*this);
}

void ChanceUI::Close() {
    MatchPopup::Close(*this);
}

bool ChanceUI::CheckResource() const {
    return ownPlayer && ownPlayer->cash >= price;
}

void ChanceUI::OnClick(int face) {
    if (!ownPlayer || !ownPlayer->isRollable()) return;
    if (!CheckResource()) {
        if (UIHandler_MsgBox* box = UIHandler_MsgBox::Get())
            box->SetMessageBox(ui::Txt("Alert", "Alert"),
                               ui::Txt("Multi_0043", "You do not have enough crystals."));
        Close();
        return;
    }
    ownPlayer->ChangeState(IngameVariables::PlayerState::RollDice);
    // The chosen face travels in the gauge byte as 100 plus the face, so face 4 is sent as 104.
    const int gauge = 100 + face;
    MatchServer::Get().DiceRoll(static_cast<std::uint8_t>(gauge));
    Close();
}
