#include "match_ui/UIPopup_AiStep.h"

#include <string>

#include "match_ui/MatchUIBuilder.h"
#include "match_ui/OfflineMatch.h"
#include "match_ui/RoomManager.h"
#include "shell/StringUtil.h"
#include "shell/Util.h"
#include "ui/PopupLayer.h"
#include "ui/UIPopupHandler.h"

namespace {

// A toggle is two objects in one place, and this shows one and hides the other, so the two states
// are not seen together.
void Light(rt::GameObject* on, rt::GameObject* off, bool lit) {
    Util::SetActiveObject(on, lit);
    Util::SetActiveObject(off, !lit);
}

}  // namespace

UIPopup_AiStep* UIPopup_AiStep::Create(PopupLayer& layer) {
    ui::PopupFrame frame = ui::MakePopupFrame(layer.root, "UIPopup_AiStep",
                                              ui::Key("Popup_AIStep", "Play vs Computer"), 760, [] {});
    auto* popup = frame.root->AddComponent<UIPopup_AiStep>();
    frame.close->SetOnClick([popup] { popup->OnClick_Prev(); });
    rt::GameObject* card = frame.card;

    ui::Text(card, "PlayersTitle", ui::Key("Popup_SetPlayerLocal", "Players"), 0, -250, 560, 50,
             ui::text::Body, ui::color::Navy);
    rt::Button* two = ui::MakeToggle(card, "Btn_Player_2", ui::Key("Common_2P", "2P"), -130, -180, 220, 80,
                                     [popup] { popup->OnClick_Player_2(); });
    rt::Button* four = ui::MakeToggle(card, "Btn_Player_4", ui::Key("Common_4P", "4P"), 130, -180, 220, 80,
                                      [popup] { popup->OnClick_Player_4(); });
    popup->m_player_2_On = ui::ToggleOn(two);
    popup->m_player_2_Off = ui::ToggleOff(two);
    popup->m_player_4_On = ui::ToggleOn(four);
    popup->m_player_4_Off = ui::ToggleOff(four);

    ui::Text(card, "ColorTitle", ui::Key("Setup_Color", "Your Colour"), 0, -80, 560, 50, ui::text::Body,
             ui::color::Navy);
    struct ColorButton {
        const char* name;
        const char* key;
        const char* fallback;
        void (UIPopup_AiStep::*click)();
        rt::GameObject** on;
        rt::GameObject** off;
    };
    const ColorButton colors[] = {
        {"Btn_Color_Blue", "Color_Blue", "Blue", &UIPopup_AiStep::OnClick_Color_Blue, &popup->m_color_Blue_On,
         &popup->m_color_Blue_Off},
        {"Btn_Color_Red", "Color_Red", "Red", &UIPopup_AiStep::OnClick_Color_Red, &popup->m_color_Red_On,
         &popup->m_color_Red_Off},
        {"Btn_Color_Green", "Color_Green", "Green", &UIPopup_AiStep::OnClick_Color_Green,
         &popup->m_color_Green_On, &popup->m_color_Green_Off},
        {"Btn_Color_Yellow", "Color_Yellow", "Yellow", &UIPopup_AiStep::OnClick_Color_Yellow,
         &popup->m_color_Yellow_On, &popup->m_color_Yellow_Off},
    };
    for (int k = 0; k < 4; ++k) {
        const ColorButton& c = colors[k];
        const float x = -210 + float(k) * 140;
        rt::Button* toggle = ui::MakeToggle(card, c.name, "", x, 40, 120, 150,
                                            [popup, click = c.click] { (popup->*click)(); });
        for (rt::GameObject* state : {ui::ToggleOn(toggle), ui::ToggleOff(toggle)}) {
            ui::Box(state, "Token", StringUtil::Format("Marker_0{0}", k + 1), 0, -20, 70, 70);
            ui::Text(state, "Name", ui::Key(c.key, c.fallback), 0, 45, 110, 36, ui::text::Small,
                     state == ui::ToggleOn(toggle) ? ui::color::White : ui::color::Navy);
        }
        *c.on = ui::ToggleOn(toggle);
        *c.off = ui::ToggleOff(toggle);
    }
    ui::MakeButton(
        card, "BtnPrev", ui::Key("Common_Back", "Back"), -150, 280, 260, 88,
        [popup] { popup->OnClick_Prev(); }, ui::ButtonStyle::Secondary);
    ui::MakeButton(card, "BtnPlay", ui::Key("Common_Play", "Play"), 150, 280, 260, 88, [popup] {
        popup->OnClick_Play();
    })->SetDefault(true);
    frame.root->SetActive(false);
    layer.popups->AddPopup(popup);
    return popup;
}

void UIPopup_AiStep::OnOpenPopup(OnCloseCallback closeCallback) {
    IUIPopup::OnOpenPopup(std::move(closeCallback));
    RoomManager& room = RoomManager::Get();
    // Shows the last choice again. A stored seat count other than 2 counts as 4, and SelectSeats
    // writes that back.
    SelectSeats(room.m_maxPlayer == 2 ? 2 : 4);
    SelectColor(static_cast<int>(room.m_playerColor));
}

void UIPopup_AiStep::SelectSeats(int seats) {
    Light(m_player_2_On, m_player_2_Off, seats == 2);
    Light(m_player_4_On, m_player_4_Off, seats != 2);
    RoomManager::Get().m_maxPlayer = static_cast<std::uint8_t>(seats == 2 ? 2 : 4);
}

void UIPopup_AiStep::SelectColor(int color) {
    // A number outside 0 to 3 falls back to blue, so one colour is lit and a valid one is stored:
    // 5 becomes 0.
    if (color < 0 || color > 3) color = 0;
    Light(m_color_Blue_On, m_color_Blue_Off, color == 0);
    Light(m_color_Red_On, m_color_Red_Off, color == 1);
    Light(m_color_Green_On, m_color_Green_Off, color == 2);
    Light(m_color_Yellow_On, m_color_Yellow_Off, color == 3);
    RoomManager::Get().m_playerColor = static_cast<PLAYER_COLOR>(color);
}

void UIPopup_AiStep::OnClick_Player_2() {
    SelectSeats(2);
}
void UIPopup_AiStep::OnClick_Player_4() {
    SelectSeats(4);
}
void UIPopup_AiStep::OnClick_Color_Blue() {
    SelectColor(0);
}
void UIPopup_AiStep::OnClick_Color_Red() {
    SelectColor(1);
}
void UIPopup_AiStep::OnClick_Color_Green() {
    SelectColor(2);
}
void UIPopup_AiStep::OnClick_Color_Yellow() {
    SelectColor(3);
}

void UIPopup_AiStep::OnClick_Play() {
    // The user's record is copied before the popup closes, and StartAI gets that copy with the
    // stored seat count, 2 or 4.
    const USER_INFO_RECORD user = RoomManager::Get().m_myInfo;
    if (UIPopupHandler* popups = UIPopupHandler::Get()) popups->ClosePopup(POPUP_TYPE::AI_STEP);
    OfflineMatch::StartAI(RoomManager::Get().m_maxPlayer, user);
}

void UIPopup_AiStep::OnClick_Prev() {
    if (UIPopupHandler* popups = UIPopupHandler::Get()) popups->ClosePopup(POPUP_TYPE::AI_STEP);
}
