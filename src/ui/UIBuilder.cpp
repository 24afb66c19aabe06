#include "ui/UIBuilder.h"

#include "runtime/GameObject.h"
#include "runtime/PointerHandler.h"
#include "runtime/Runtime.h"
#include "shell/LocalizeManager.h"
#include "ui/UILocalizeText.h"

namespace ui {

// An empty text counts as missing, so a key whose translation is empty also shows the fallback.
std::string Txt(std::string_view key, std::string_view fallback) {
    std::string text = LocalizeManager::TXT(key);
    return text.empty() ? std::string(fallback) : text;
}

namespace {

rt::Color StyleColor(ButtonStyle style) {
    switch (style) {
        case ButtonStyle::Primary:
            return color::Primary;
        case ButtonStyle::Secondary:
            return color::Secondary;
        case ButtonStyle::Danger:
            return color::Danger;
        case ButtonStyle::Plain:
            return color::NavyLight;
    }
    // Reached only by a value outside the enumerators; every named style returns inside the
    // switch.
    return color::Primary;
}

// Takes every tap on the dimmed backdrop so nothing behind a popup reacts.
class TapBlocker : public rt::PointerHandler {};

}  // namespace

rt::GameObject* Node(rt::GameObject* parent, const std::string& name, float x, float y, float width,
                     float height) {
    // A parent supplies its own runtime. With a null parent the node is created without one in the
    // current runtime, which must exist by then because the pointer is dereferenced unchecked.
    rt::Runtime& runtime = parent ? parent->GetRuntime() : *rt::Runtime::Current();
    rt::GameObject* node = runtime.CreateObject(name, parent);
    node->SetLocalPosition(x, y);
    node->SetSize(width, height);
    return node;
}

rt::Sprite* Box(rt::GameObject* parent, const std::string& name, const std::string& spriteName, float x,
                float y, float width, float height, rt::Color tint) {
    rt::Sprite* sprite = Node(parent, name, x, y, width, height)->AddComponent<rt::Sprite>(spriteName);
    sprite->SetColor(tint);
    return sprite;
}

rt::Label* Text(rt::GameObject* parent, const std::string& name, const std::string& text, float x, float y,
                float width, float height, int fontSize, rt::Color tint, rt::TextAlign align) {
    rt::Label* label = Node(parent, name, x, y, width, height)->AddComponent<rt::Label>(text, fontSize);
    label->SetColor(tint);
    label->SetAlignment(align);
    return label;
}

rt::Button* MakeButton(rt::GameObject* parent, const std::string& name, const std::string& caption, float x,
                       float y, float width, float height, std::function<void()> onClick, ButtonStyle style) {
    rt::GameObject* node = Node(parent, name, x, y, width, height);
    node->AddComponent<rt::Sprite>(sprite::Button)->SetColor(StyleColor(style));
    auto* button = node->AddComponent<rt::Button>(std::move(onClick));
    // The child name "Label" is a contract: ButtonLabel and the message box find the caption by
    // it. The caption is 16 narrower than the button, 8 on each side, so a button 260 wide gives
    // its text 244.
    Text(node, "Label", caption, 0, 0, width - 16, height, text::Body, color::White);
    return button;
}

rt::Label* Text(rt::GameObject* parent, const std::string& name, TextKey text, float x, float y, float width,
                float height, int fontSize, rt::Color tint, rt::TextAlign align) {
    return UILocalizeText::Attach(Text(parent, name, "", x, y, width, height, fontSize, tint, align),
                                  text.key, text.fallback);
}

rt::Button* MakeButton(rt::GameObject* parent, const std::string& name, TextKey caption, float x, float y,
                       float width, float height, std::function<void()> onClick, ButtonStyle style) {
    rt::Button* button = MakeButton(parent, name, "", x, y, width, height, std::move(onClick), style);
    UILocalizeText::Attach(ButtonLabel(button), caption.key, caption.fallback);
    return button;
}

// Returns null for a null button, for one without a "Label" child and for a child without a label
// component, so callers must check the result.
rt::Label* ButtonLabel(rt::Button* button) {
    if (!button) return nullptr;
    rt::GameObject* label = button->GetGameObject().Find("Label");
    return label ? label->GetComponent<rt::Label>() : nullptr;
}

PopupFrame MakePopupFrame(rt::GameObject* parent, const std::string& name, const std::string& title,
                          float height, std::function<void()> onClose) {
    PopupFrame frame;
    frame.root = Node(parent, name, 0, 0, rt::Runtime::DesignWidth, rt::Runtime::DesignHeight);
    Box(frame.root, "Dim", sprite::Dim, 0, 0, rt::Runtime::DesignWidth, rt::Runtime::DesignHeight, color::Dim)
        ->GetGameObject()
        .AddComponent<TapBlocker>();
    frame.card = Node(frame.root, "Card", 0, 0, 640, height);
    frame.card->AddComponent<rt::Sprite>(sprite::Card)->SetColor(color::Cream);
    // The top edge of the card, as y grows downwards from its centre. For a height of 480 this is
    // -240, so the title bar, 80 high and centred at top + 40 = -200, covers -240 to -160.
    const float top = -height / 2;
    Box(frame.card, "TitleBar", sprite::TitleBar, 0, top + 40, 640, 80, color::Navy);
    frame.title = Text(frame.card, "Title", title, 0, top + 40, 520, 80, text::Title, color::White);
    // An empty function means no close button, and frame.close then stays null. The test must come
    // before the move, which leaves onClose unspecified.
    if (onClose) {
        frame.close = MakeButton(frame.card, "BtnClose", "X", 280, top + 40, 60, 60, std::move(onClose),
                                 ButtonStyle::Danger);
    }
    return frame;
}

PopupFrame MakePopupFrame(rt::GameObject* parent, const std::string& name, TextKey title, float height,
                          std::function<void()> onClose) {
    PopupFrame frame = MakePopupFrame(parent, name, "", height, std::move(onClose));
    UILocalizeText::Attach(frame.title, title.key, title.fallback);
    return frame;
}

}  // namespace ui
