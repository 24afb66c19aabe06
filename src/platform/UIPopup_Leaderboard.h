#pragma once
// The local play services' leaderboard screen: the best score of each account that played on
// this device, best first, the signed-in user's row marked. Made in the current scene's popup
// layer on first use.
#include <vector>

#include "runtime/Label.h"
#include "ui/IUIPopup.h"

namespace platform {
class LocalPlayServicesKit;
}

class UIPopup_Leaderboard : public IUIPopup {
public:
    static constexpr int Rows = 10;
    struct Row {
        rt::GameObject* root = nullptr;
        rt::Label* rank = nullptr;
        rt::Label* name = nullptr;
        rt::Label* score = nullptr;
    };

    static bool Open(const platform::LocalPlayServicesKit& kit);

    POPUP_TYPE GetPopupType() override { return POPUP_TYPE::LEADERBOARD; }
    void OnOpenPopup(OnCloseCallback closeCallback) override;
    void Close();

    std::vector<Row> m_rows;
    rt::Label* m_empty = nullptr;
    const platform::LocalPlayServicesKit* m_kit = nullptr;
};
