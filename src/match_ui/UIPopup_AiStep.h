/*
 * Holds the on and off objects of six toggles, two for seats and four for colours. A toggle's
 * click goes through SelectSeats or SelectColor, which light the right objects and store the
 * choice in RoomManager.
 */
#pragma once
// The popup that starts a match against the computer: two or four seats and the user's colour.
#include <array>

#include "ui/IUIPopup.h"

struct PopupLayer;

class UIPopup_AiStep : public IUIPopup {
public:
    // These twelve pointers stay null until Create fills them.
    rt::GameObject* m_player_2_On = nullptr;
    rt::GameObject* m_player_2_Off = nullptr;
    rt::GameObject* m_player_4_On = nullptr;
    rt::GameObject* m_player_4_Off = nullptr;
    rt::GameObject* m_color_Blue_On = nullptr;
    rt::GameObject* m_color_Blue_Off = nullptr;
    rt::GameObject* m_color_Red_On = nullptr;
    rt::GameObject* m_color_Red_Off = nullptr;
    rt::GameObject* m_color_Green_On = nullptr;
    rt::GameObject* m_color_Green_Off = nullptr;
    rt::GameObject* m_color_Yellow_On = nullptr;
    rt::GameObject* m_color_Yellow_Off = nullptr;

    static UIPopup_AiStep* Create(PopupLayer& layer);

    POPUP_TYPE GetPopupType() override { return POPUP_TYPE::AI_STEP; }
    void OnOpenPopup(OnCloseCallback closeCallback) override;
    void OnClick_Player_2();
    void OnClick_Player_4();
    void OnClick_Color_Blue();
    void OnClick_Color_Red();
    void OnClick_Color_Green();
    void OnClick_Color_Yellow();
    void OnClick_Play();
    void OnClick_Prev();

private:
    // Treats a count other than 2 as 4.
    void SelectSeats(int seats);
    // Takes 0 blue, 1 red, 2 green, 3 yellow; other numbers become 0.
    void SelectColor(int color);
};
