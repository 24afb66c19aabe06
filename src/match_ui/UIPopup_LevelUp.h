#pragma once
// The level-up panel of the match screen, shown with the result when the server reports a new
// level.
#include "runtime/Component.h"
#include "runtime/Label.h"

class UIPopup_LevelUp : public rt::Component {
public:
    rt::Label* levelLabel = nullptr;
    rt::Label* expLabel = nullptr;

    void Build();
    void SetData(int level, int exp);
    void Show();
    void Close();
};
