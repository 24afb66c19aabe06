#include "match_ui/MatchUIBuilder.h"

#include "engine/Player.h"
#include "engine/PlayerController.h"
#include "runtime/GameObject.h"
#include "shell/LocalizeManager.h"
#include "shell/StringConst.h"
#include "shell/StringUtil.h"
#include "ui/UILocalizeText.h"

namespace ui {

rt::InputField* MakeInputField(rt::GameObject* parent, const std::string& name, const std::string& text,
                               float x, float y, float width, float height) {
    rt::GameObject* node = Node(parent, name, x, y, width, height);
    Box(node, "BG", sprite::Panel, 0, 0, width, height, color::White);
    // The field is 24 narrower than its box, which leaves a margin of 12 on either side of the
    // text.
    rt::GameObject* fieldNode = Node(node, "Field", 0, 0, width - 24, height);
    auto* field = fieldNode->AddComponent<rt::InputField>();
    field->SetText(text);
    field->SetColor(color::Navy);
    field->SetMaxLength(24);
    return field;
}

// The caption is drawn once in each child, so a later change of the text has to be made in both.
rt::Button* MakeToggle(rt::GameObject* parent, const std::string& name, const std::string& caption, float x,
                       float y, float width, float height, std::function<void()> onClick, rt::Color onColor) {
    rt::GameObject* node = Node(parent, name, x, y, width, height);
    rt::GameObject* on = Node(node, "On", 0, 0, width, height);
    Box(on, "BG", sprite::Button, 0, 0, width, height, onColor);
    Text(on, "Label", caption, 0, 0, width - 12, height, text::Body, color::White);
    rt::GameObject* off = Node(node, "Off", 0, 0, width, height);
    Box(off, "BG", sprite::Button, 0, 0, width, height, rt::Color{0.84f, 0.81f, 0.74f, 1});
    Text(off, "Label", caption, 0, 0, width - 12, height, text::Body, color::Navy);
    // A new toggle starts in its off look. A click only runs the callback, which has to switch the
    // children itself.
    on->SetActive(false);
    return node->AddComponent<rt::Button>(std::move(onClick));
}

rt::Button* MakeToggle(rt::GameObject* parent, const std::string& name, TextKey caption, float x, float y,
                       float width, float height, std::function<void()> onClick, rt::Color onColor) {
    rt::Button* toggle = MakeToggle(parent, name, "", x, y, width, height, std::move(onClick), onColor);
    for (rt::GameObject* look : {ToggleOn(toggle), ToggleOff(toggle)})
        if (rt::GameObject* label = look ? look->Find("Label") : nullptr)
            UILocalizeText::Attach(label->GetComponent<rt::Label>(), caption.key, caption.fallback);
    return toggle;
}

rt::GameObject* ToggleOn(rt::Button* toggle) {
    return toggle ? toggle->GetGameObject().Find("On") : nullptr;
}
rt::GameObject* ToggleOff(rt::Button* toggle) {
    return toggle ? toggle->GetGameObject().Find("Off") : nullptr;
}

std::string SeatName(const Player& player) {
    if (!player.name.empty()) return player.name;
    if (player.isAI) return Txt("Setup_Computer", "Computer");
    // People are counted in seat order, skipping empty seats: a continued two-player save has
    // its second person in position 3, and that person is still the second player.
    int number = player.listIndex + 1;
    // With seats 0 and 2 played, the player at index 2 starts at 1 and gains one for seat 0,
    // giving "Player 2". Without a controller the bare position is used, which would give 3.
    if (PlayerController::Exists()) {
        number = 1;
        for (const auto& seat : PlayerController::Get().playerList)
            if (seat && seat->isPlayed() && seat->listIndex < player.listIndex) ++number;
    }
    return StringUtil::Format(Txt("Setup_PlayerName", "Player {0}"), number);
}

// The width is read from the label's object at the time of the call, so size the label first and
// call again after resizing it. The ellipsis is switched on in both cases and shows only where the
// text is too long.
void SetFittedName(rt::Label* label, const std::string& name, int fontSize, int smallSize) {
    if (!label) return;
    const float width = label->GetGameObject().Width();
    const bool fits = label->GetRuntime().MeasureText(name, fontSize) <= width;
    label->SetEllipsis(true);
    label->SetFontSize(fits ? fontSize : smallSize);
    label->SetText(name);
}

std::string Money(long long amount) {
    return StringUtil::Format(StringConst::MONEY_FORMAT, amount);
}

}  // namespace ui
