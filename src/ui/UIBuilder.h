#pragma once
// Building views in code, in one visual language: every screen and popup uses these so that the
// game looks finished rather than assembled. Coordinates are design units with the origin at the
// parent's centre, y down (the screen is 720 x 1280).
#include <functional>
#include <string>
#include <string_view>

#include "runtime/Button.h"
#include "runtime/IRenderer.h"
#include "runtime/Label.h"
#include "runtime/Sprite.h"

namespace ui {

// The palette of the look and feel.
namespace color {
inline constexpr rt::Color Navy{0x1B / 255.f, 0x2A / 255.f, 0x49 / 255.f, 1};
inline constexpr rt::Color NavyLight{0x2A / 255.f, 0x3D / 255.f, 0x66 / 255.f, 1};
inline constexpr rt::Color Cream{0xF5 / 255.f, 0xEF / 255.f, 0xE0 / 255.f, 1};
inline constexpr rt::Color White{1, 1, 1, 1};
inline constexpr rt::Color Primary{0x2F / 255.f, 0x80 / 255.f, 0xED / 255.f, 1};
inline constexpr rt::Color Secondary{0x8A / 255.f, 0x94 / 255.f, 0xA6 / 255.f, 1};
inline constexpr rt::Color Danger{0xEB / 255.f, 0x57 / 255.f, 0x57 / 255.f, 1};
inline constexpr rt::Color Gold{0xF2 / 255.f, 0xC9 / 255.f, 0x4C / 255.f, 1};
inline constexpr rt::Color Dim{0, 0, 0, 0.6f};
}  // namespace color

// The few text sizes of the game.
namespace text {
inline constexpr int Small = 22;
inline constexpr int Body = 28;
inline constexpr int Title = 36;
inline constexpr int Large = 48;
}  // namespace text

// Sprite names of the shared pieces; the renderer draws each as a rounded shape.
namespace sprite {
inline constexpr const char* Card = "ui_card";
inline constexpr const char* Button = "ui_button";
inline constexpr const char* Panel = "ui_panel";
inline constexpr const char* Dim = "ui_dim";
inline constexpr const char* Spinner = "ui_spinner";
inline constexpr const char* Close = "ui_close";
inline constexpr const char* TitleBar = "ui_titlebar";
}  // namespace sprite

enum class ButtonStyle { Primary, Secondary, Danger, Plain };

// The localised text of a key, or the fallback when the texts have no such key (tests without
// the text files, keys not translated yet).
std::string Txt(std::string_view key, std::string_view fallback);
// A text given by its key: the builders below that take one keep it in the current language,
// so a language chosen later shows on every screen built before.
struct TextKey {
    std::string_view key;
    std::string_view fallback;
};
inline TextKey Key(std::string_view key, std::string_view fallback) {
    return {key, fallback};
}

rt::GameObject* Node(rt::GameObject* parent, const std::string& name, float x = 0, float y = 0,
                     float width = 0, float height = 0);
rt::Sprite* Box(rt::GameObject* parent, const std::string& name, const std::string& spriteName, float x,
                float y, float width, float height, rt::Color tint = color::White);
rt::Label* Text(rt::GameObject* parent, const std::string& name, const std::string& text, float x, float y,
                float width, float height, int fontSize = text::Body, rt::Color tint = color::White,
                rt::TextAlign align = rt::TextAlign::Center);
rt::Label* Text(rt::GameObject* parent, const std::string& name, TextKey text, float x, float y, float width,
                float height, int fontSize = text::Body, rt::Color tint = color::White,
                rt::TextAlign align = rt::TextAlign::Center);
// A rounded button with a centred caption (child "Label"); the button sits on the returned object.
rt::Button* MakeButton(rt::GameObject* parent, const std::string& name, const std::string& caption, float x,
                       float y, float width, float height, std::function<void()> onClick,
                       ButtonStyle style = ButtonStyle::Primary);
rt::Button* MakeButton(rt::GameObject* parent, const std::string& name, TextKey caption, float x, float y,
                       float width, float height, std::function<void()> onClick,
                       ButtonStyle style = ButtonStyle::Primary);
// The caption label of a button made by MakeButton.
rt::Label* ButtonLabel(rt::Button* button);

// A popup view: a full-screen dim that swallows taps, a centred card 640 wide with a title bar
// and, when onClose is set, a close button at the top right. Returns the card ("Card") to fill;
// the popup's root is its parent's child `name`, which the caller hides and shows.
struct PopupFrame {
    rt::GameObject* root = nullptr;
    rt::GameObject* card = nullptr;
    rt::Label* title = nullptr;
    rt::Button* close = nullptr;
};
PopupFrame MakePopupFrame(rt::GameObject* parent, const std::string& name, const std::string& title,
                          float height, std::function<void()> onClose);
PopupFrame MakePopupFrame(rt::GameObject* parent, const std::string& name, TextKey title, float height,
                          std::function<void()> onClose);

}  // namespace ui
