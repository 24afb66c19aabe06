#pragma once
// The language popup of the login scene: one slot per language with texts; the choice is stored
// through the platform manager (the shown texts stay English, as the platform manager answers).
#include <utility>
#include <vector>

#include "shell/SystemLanguage.h"
#include "ui/IUIPopup.h"

struct PopupLayer;

class UIPopup_SelectLanguage : public IUIPopup {
public:
    static UIPopup_SelectLanguage* Create(PopupLayer& layer);
    POPUP_TYPE GetPopupType() override { return POPUP_TYPE::SELECT_LANGUAGE; }
    void OnOpenPopup(OnCloseCallback closeCallback) override;
    void SelectLanguage(SystemLanguage language);
    void OnClick_SelectLanguage(SystemLanguage language);
    void OnClick_Continue();

private:
    std::vector<std::pair<SystemLanguage, rt::GameObject*>> m_marks;
};
