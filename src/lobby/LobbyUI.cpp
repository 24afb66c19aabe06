/*
 * Builds widgets whose captions are bound to a text key: the general builder makes the widget,
 * then UILocalizeText is attached to its label with the key and a fallback. The other helpers look
 * up the popup handler, message box or sound manager anew on every call, so no pointer is kept
 * from one scene to the next.
 */
#include "lobby/LobbyUI.h"

#include "match_ui/MatchUIBuilder.h"
#include "runtime/GameObject.h"
#include "shell/SoundManager.h"
#include "ui/UIHandler_MsgBox.h"
#include "ui/UILocalizeText.h"

namespace lobbyui {

rt::Label* LText(rt::GameObject* parent, const std::string& name, std::string_view key,
                 std::string_view fallback, float x, float y, float width, float height, int fontSize,
                 rt::Color tint, rt::TextAlign align) {
    rt::Label* label = ui::Text(parent, name, "", x, y, width, height, fontSize, tint, align);
    // The caption is supplied here, from the key, and not by the builder call above.
    return ui::UILocalizeText::Attach(label, key, fallback);
}

rt::Button* LButton(rt::GameObject* parent, const std::string& name, std::string_view key,
                    std::string_view fallback, float x, float y, float width, float height,
                    std::function<void()> onClick, ui::ButtonStyle style) {
    rt::Button* button = ui::MakeButton(parent, name, "", x, y, width, height, std::move(onClick), style);
    // The caption is a label inside the button, so it has to be fetched from the button before the
    // key can be attached.
    ui::UILocalizeText::Attach(ui::ButtonLabel(button), key, fallback);
    return button;
}

rt::Button* LToggle(rt::GameObject* parent, const std::string& name, std::string_view key,
                    std::string_view fallback, float x, float y, float width, float height,
                    std::function<void()> onClick) {
    rt::Button* toggle = ui::MakeToggle(parent, name, "", x, y, width, height, std::move(onClick));
    // The on and off looks each have their own "Label" child. Both need the key, or the caption
    // would be bound in one state only; a look or label that is not found is passed over.
    for (rt::GameObject* look : {ui::ToggleOn(toggle), ui::ToggleOff(toggle)})
        if (rt::GameObject* label = look ? look->Find("Label") : nullptr)
            ui::UILocalizeText::Attach(label->GetComponent<rt::Label>(), key, fallback);
    return toggle;
}

ui::PopupFrame Frame(rt::GameObject* parent, const std::string& name, std::string_view titleKey,
                     std::string_view titleFallback, float height, std::function<void()> onClose) {
    ui::PopupFrame frame = ui::MakePopupFrame(parent, name, "", height, std::move(onClose));
    ui::UILocalizeText::Attach(frame.title, titleKey, titleFallback);
    return frame;
}

IUIPopup* Open(POPUP_TYPE type) {
    UIPopupHandler* popups = UIPopupHandler::Get();
    // A null result also covers a scene without a handler, so callers have to test it before use.
    return popups ? popups->OpenPopup(type) : nullptr;
}

void Close(POPUP_TYPE type) {
    if (UIPopupHandler* popups = UIPopupHandler::Get()) popups->ClosePopup(type);
}

bool IsOpen(POPUP_TYPE type) {
    UIPopupHandler* popups = UIPopupHandler::Get();
    return popups && popups->GetOpenPopup(type);
}

void Notice(std::string_view titleKey, std::string_view titleFallback, std::string_view key,
            std::string_view fallback) {
    // Both texts are looked up once, at the call, and handed over as finished strings, unlike the
    // captions bound by Attach.
    if (UIHandler_MsgBox* box = UIHandler_MsgBox::Get())
        box->SetConfirmBox(ui::Txt(titleKey, titleFallback), ui::Txt(key, fallback));
}

void Sound(EFFECTSOUND_TYPE type) {
    if (SoundManager* sound = SoundManager::Get()) sound->PlayEffectSound(type);
}

}  // namespace lobbyui
