#pragma once
// The local play services' achievement screen: the ten win-count achievements, each unlocked
// or with the wins still to go. Made in the current scene's popup layer on first use.
#include <vector>

#include "runtime/Label.h"
#include "ui/IUIPopup.h"

namespace platform {
class LocalPlayServicesKit;
}

class UIPopup_Achievements : public IUIPopup {
public:
    struct Row {
        rt::Label* name = nullptr;
        rt::Label* state = nullptr;
    };

    // Opens the screen of the current scene for the kit's signed-in user; false without a layer.
    static bool Open(const platform::LocalPlayServicesKit& kit);

    POPUP_TYPE GetPopupType() override { return POPUP_TYPE::ACHIEVEMENTS; }
    void OnOpenPopup(OnCloseCallback closeCallback) override;
    void Close();

    std::vector<Row> m_rows;  // online wins first, then wins against the computer
    const platform::LocalPlayServicesKit* m_kit = nullptr;
};
