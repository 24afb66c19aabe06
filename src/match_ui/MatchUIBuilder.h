#pragma once
// Pieces of the match screen and the set-up popups built on top of the shared builder, so the
// match speaks the same visual language as the lobby.
#include <string>
#include <string_view>

#include "runtime/InputField.h"
#include "ui/UIBuilder.h"

class Player;

namespace ui {

// A text field on a light rounded box.
rt::InputField* MakeInputField(rt::GameObject* parent, const std::string& name, const std::string& text,
                               float x, float y, float width, float height);

// A two-state tab or toggle: a node `name` with children "On" (lit) and "Off" (dimmed), both
// with the caption, and a button on the node. Returns the button.
rt::Button* MakeToggle(rt::GameObject* parent, const std::string& name, const std::string& caption, float x,
                       float y, float width, float height, std::function<void()> onClick,
                       rt::Color onColor = color::Primary);
rt::Button* MakeToggle(rt::GameObject* parent, const std::string& name, TextKey caption, float x, float y,
                       float width, float height, std::function<void()> onClick,
                       rt::Color onColor = color::Primary);
rt::GameObject* ToggleOn(rt::Button* toggle);
rt::GameObject* ToggleOff(rt::Button* toggle);

// The seat's display name: its own, else "Computer" for a computer seat, else "Player n".
std::string SeatName(const Player& player);

// Shows a name on one line: at `fontSize` when it fits the label's width, else at `smallSize`,
// cut with an ellipsis when it does not fit even then.
void SetFittedName(rt::Label* label, const std::string& name, int fontSize, int smallSize);

// "1,234,567".
std::string Money(long long amount);

}  // namespace ui
