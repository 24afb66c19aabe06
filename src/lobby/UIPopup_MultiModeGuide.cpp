/*
 * Builds a fixed help popup from a table of three modes, each with a title and a text under it,
 * and a single button that closes it. Nothing changes after Create, so there is no data to set
 * before opening.
 */
#include "lobby/UIPopup_MultiModeGuide.h"

#include "lobby/LobbyUI.h"
#include "runtime/GameObject.h"
#include "ui/PopupLayer.h"

UIPopup_MultiModeGuide* UIPopup_MultiModeGuide::Create(PopupLayer& layer) {
    ui::PopupFrame frame =
        lobbyui::Frame(layer.root, "UIPopup_MultiModeGuide", "Guide_Title", "Online Modes", 760, nullptr);
    auto* popup = frame.root->AddComponent<UIPopup_MultiModeGuide>();
    rt::GameObject* card = frame.card;
    struct Mode {
        const char* name;
        const char* titleKey;
        const char* title;
        const char* key;
        const char* text;
        float y;
    };
    // Each text carries a localisation key and an English fallback; a new mode needs only a row
    // here, with room for it above the button.
    const Mode modes[] = {
        {"Classic", "Guide_ClassicTitle", "Classic", "Guide_Classic",
         "The board game as it is: roll, move and bring all four tokens home.", -200},
        {"Popular", "Guide_PopularTitle", "Popular", "Guide_Popular",
         "As classic, and each seat may buy the face of its next roll with crystals.", -20},
        {"Stakes", "Guide_StakesTitle", "Stakes", "Guide_Stakes",
         "Every seat stakes the table's coins; the best ranks take them.", 160},
    };
    // Each y is the middle of a row: Classic at -200 puts its title at -240 and its text at -170.
    // Rows are 180 apart, and the last text, centred at 190 and 90 high, ends at 235, just above
    // the button's top edge at 256.
    for (const Mode& m : modes) {
        lobbyui::LText(card, std::string(m.name) + "Title", m.titleKey, m.title, 0, m.y - 40, 560, 44,
                       ui::text::Title, ui::color::Primary);
        lobbyui::LText(card, m.name, m.key, m.text, 0, m.y + 30, 560, 90, ui::text::Body, ui::color::Navy);
    }
    rt::Button* ok = lobbyui::LButton(card, "BtnOkay", "Common_OK", "OK", 0, 300, 300, 88,
                                      [popup] { popup->OnClick_Okay(); });
    ok->SetDefault(true);
    frame.root->SetActive(false);
    layer.popups->AddPopup(popup);
    return popup;
}

void UIPopup_MultiModeGuide::OnClick_Okay() {
    lobbyui::Close(POPUP_TYPE::MULTI_MODE_GUIDE);
}
