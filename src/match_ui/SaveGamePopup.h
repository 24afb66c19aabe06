#pragma once
// Asks whether to save a running match on this device before going to the lobby, and under
// which name (the date and time by default).
#include "runtime/Component.h"
#include "runtime/InputField.h"

class SaveGamePopup : public rt::Component {
public:
    rt::InputField* nameField = nullptr;

    void Build();
    void Show();
    void Hide();
    void OnClick_Yes();
    void OnClick_No();
};
