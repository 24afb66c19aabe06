#include "match_ui/PlayerUI.h"

#include <algorithm>

#include "engine/IngameManager.h"
#include "engine/Player.h"
#include "engine/PlayerController.h"
#include "match_ui/IngameUIHandler.h"
#include "match_ui/MatchServer.h"
#include "match_ui/MatchUIBuilder.h"
#include "shell/Util.h"

// The token takes the side away from the die: with width 330 it sits at 119 when the die is on the
// left, otherwise at -119.
float PanelLayout::TokenX() const {
    return dieOnLeft && hasDieSlot ? width / 2 - 46 : -width / 2 + 46;
}

float PanelLayout::ContentWidth() const {
    return hasDieSlot ? width - 200 : width - 96;
}

// With width 330 and no die slot the column is 234 wide and centred at 38. With the die on the
// right it is 130 wide and centred at -14, so it ends at 51, short of the slot box that starts at
// 57. A die on the left mirrors this to 14.
float PanelLayout::ContentX() const {
    if (!hasDieSlot) return -width / 2 + 86 + ContentWidth() / 2;
    const float fromOuter = -width / 2 + 86 + ContentWidth() / 2;
    return dieOnLeft ? -fromOuter : fromOuter;
}

rt::GameObject* PlayerUI::BuildFrame(rt::GameObject* holder, const PanelLayout& layout, float nameY,
                                     float autoY) {
    m_layout = layout;
    parent = ui::Node(holder, "Panel", layout.x, layout.y, layout.width, layout.height);
    turnAlertObj =
        &ui::Box(parent, "TurnAlert", "Panel", 0, 0, layout.width + 18, layout.height + 18, ui::color::Gold)
             ->GetGameObject();
    turnAlertTween = turnAlertObj->AddComponent<rt::TweenAlpha>(1.f, 0.35f, 0.6f);
    turnAlertTween->SetStyle(rt::Tweener::Style::PingPong);
    turnAlertObj->SetActive(false);
    ui::Box(parent, "BG", "Panel", 0, 0, layout.width, layout.height, ui::color::NavyLight);
    nameLabel = ui::Text(parent, "Name", "", layout.ContentX(), nameY, layout.ContentWidth(), 40,
                         ui::text::Body, ui::color::White);

    rt::GameObject* autoNode = ui::Node(parent, "AutoPlay", layout.ContentX(), autoY, 0, 0);
    autoPlayBtn.parentObj = autoNode;
    const float autoWidth = std::min(140.f, layout.ContentWidth());
    autoPlayBtn.button = ui::MakeButton(
        autoNode, "BtnAuto", "", 0, 0, autoWidth, 46, [this] { OnClick_Auto(); }, ui::ButtonStyle::Primary);
    rt::GameObject& btn = autoPlayBtn.button->GetGameObject();
    autoPlayBtn.label = ui::ButtonLabel(autoPlayBtn.button);
    autoPlayBtn.label->SetFontSize(ui::text::Small);
    autoPlayBtn.label->GetGameObject().SetLocalPosition(14, 0);
    autoPlayBtn.label->SetText(ui::Txt("Common_Auto", "Auto"));
    rt::Sprite* gear = ui::Box(&btn, "Gear", "Gear", -autoWidth / 2 + 22, 0, 26, 26, ui::color::White);
    auto* spin = gear->GetGameObject().AddComponent<rt::TweenRotation>(0.f, 360.f, 1.2f);
    spin->SetStyle(rt::Tweener::Style::Loop);
    spin->SetEnabled(false);
    autoPlayBtn.tweenList.push_back(spin);

    if (layout.hasDieSlot) {
        const float dx = layout.dieOnLeft ? -layout.width / 2 + 58 : layout.width / 2 - 58;
        dicePos = ui::Node(parent, "DicePos", dx, 0, 96, 96);
        // The die's seat shows only under the die, in the seat's turn: no empty square meanwhile.
        ui::Box(dicePos, "Slot", "Panel", 0, 0, 100, 100, rt::Color{0, 0, 0, 0.22f})
            ->GetGameObject()
            .SetActive(false);
    }
    return parent;
}

void PlayerUI::SetActive(bool active) {
    Util::SetActiveObject(parent, active);
}

void PlayerUI::SetActiveTurnObj(bool active) {
    if (dicePos) Util::SetActiveObject(dicePos->Find("Slot"), active);
    if (!turnAlertObj) return;
    if (active) {
        Util::SetActiveObject(turnAlertObj, true);
        if (turnAlertTween) {
            turnAlertTween->SetEnabled(true);
            turnAlertTween->PlayForward();
        }
    } else {
        if (turnAlertTween) {
            turnAlertTween->ResetToBeginning();
            turnAlertTween->SetEnabled(false);
        }
        Util::SetActiveObject(turnAlertObj, false);
    }
}

// The player is stored before UpdateUI, so an override can read targetPlayer. The auto button is
// shown again on each call, so a caller that wants it hidden must do so afterwards.
void PlayerUI::SetUI(Player* player) {
    targetPlayer = player;
    SetAutoButtonShown(true);
    UpdateUI();
}

void PlayerUI::SetAutoButtonShown(bool shown) {
    Util::SetActiveObject(autoPlayBtn.parentObj, shown);
}

// Leaves isPlaying alone and only asks for its opposite. While send2server is set, further taps
// are dropped; SwitchAutoPlay clears it, and so does the last branch here when there is no screen
// to apply the change.
void PlayerUI::OnClick_Auto() {
    if (send2server) return;
    const bool wanted = !autoPlayBtn.isPlaying;
    send2server = true;
    MatchServer& server = MatchServer::Get();
    if (server.Connected()) {
        server.DiceAutoRoll(wanted ? 1 : 0);
        return;
    }
    // No server to ask: an offline match switches at once, as the answer would.
    if (IngameUIHandler* screen = IngameUIHandler::Get())
        screen->ApplyAutoRoll(wanted);
    else
        send2server = false;
}

// Applies the auto state to the button and then to the players. The label names what the next tap
// will do, so it reads Cancel while auto play is on.
void PlayerUI::SwitchAutoPlay(bool onOff) {
    autoPlayBtn.isPlaying = onOff;
    if (autoPlayBtn.label)
        autoPlayBtn.label->SetText(onOff ? ui::Txt("Common_Cancel", "Cancel")
                                         : ui::Txt("Common_Auto", "Auto"));
    for (rt::TweenRotation* tween : autoPlayBtn.tweenList) {
        if (!tween) continue;
        if (onOff) {
            tween->SetEnabled(true);
            tween->PlayForward();
        } else {
            tween->ResetToBeginning();
            tween->SetEnabled(false);
        }
    }
    // Exists is tested first, so Get is not called without a match controller. In a local game one
    // button drives all seats through PlayerController; otherwise only this panel's player
    // changes.
    const bool everySeat = IngameManager::Exists() && IngameManager::Get().GetRoomInfo() &&
                           IngameManager::Get().GetRoomInfo()->type == IngameVariables::GameType::Local;
    if (everySeat) {
        PlayerController::Get().SetAutoRollPlayers(onOff);
    } else if (targetPlayer) {
        if (onOff)
            targetPlayer->ActiveAutoRoll();
        else
            targetPlayer->InactiveAutoRoll();
    }
    send2server = false;
}
