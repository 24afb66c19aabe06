#pragma once
// Asks whether to save a running match on this device before going to the lobby, and under
// which name (the date and time by default).
#include "runtime/InputField.h"
#include "ui/IUIPopup.h"

class SaveGamePopup : public IUIPopup {
public:
    rt::InputField* nameField = nullptr;

    void Build();
    POPUP_TYPE GetPopupType() override { return POPUP_TYPE::INGAME_SAVE; }
    void Show();
    void Hide();
    void OnClick_Yes();
    void OnClick_No();
};
