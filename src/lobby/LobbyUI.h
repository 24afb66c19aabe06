#pragma once
// Small helpers shared by the lobby's popups: texts that follow the language, buttons with such
// captions, the popup registry and the boxes, each a no-op when the scene lacks the piece.
#include <string>
#include <string_view>

#include "shell/SoundType.h"
#include "ui/POPUP_TYPE.h"
#include "ui/UIBuilder.h"

class IUIPopup;

namespace lobbyui {

// A label whose text is the localised text of `key` (the fallback without one), kept in the
// current language.
rt::Label* LText(rt::GameObject* parent, const std::string& name, std::string_view key,
                 std::string_view fallback, float x, float y, float width, float height,
                 int fontSize = ui::text::Body, rt::Color tint = ui::color::Navy,
                 rt::TextAlign align = rt::TextAlign::Center);
// A button whose caption follows the language.
rt::Button* LButton(rt::GameObject* parent, const std::string& name, std::string_view key,
                    std::string_view fallback, float x, float y, float width, float height,
                    std::function<void()> onClick, ui::ButtonStyle style = ui::ButtonStyle::Primary);
// A two-state tab (ui::MakeToggle) whose caption follows the language.
rt::Button* LToggle(rt::GameObject* parent, const std::string& name, std::string_view key,
                    std::string_view fallback, float x, float y, float width, float height,
                    std::function<void()> onClick);
// A popup frame whose title follows the language.
ui::PopupFrame Frame(rt::GameObject* parent, const std::string& name, std::string_view titleKey,
                     std::string_view titleFallback, float height, std::function<void()> onClose);

IUIPopup* Open(POPUP_TYPE type);
void Close(POPUP_TYPE type);
bool IsOpen(POPUP_TYPE type);
template <class T>
T* Find(POPUP_TYPE type);

// A confirm box with localised title and message.
void Notice(std::string_view titleKey, std::string_view titleFallback, std::string_view key,
            std::string_view fallback);
void Sound(EFFECTSOUND_TYPE type);

}  // namespace lobbyui

#include "ui/UIPopupHandler.h"

template <class T>
T* lobbyui::Find(POPUP_TYPE type) {
    UIPopupHandler* popups = UIPopupHandler::Get();
    return popups ? popups->GetPopup<T>(type) : nullptr;
}
