#pragma once
// The top bar of the match screen: the prizes for ranks 1 and 2, the button that slides the bar
// in and out, and the exit button.
#include <string_view>

#include "runtime/Animation.h"
#include "runtime/Component.h"
#include "runtime/Label.h"

class TopPanelUI : public rt::Component {
public:
    static constexpr std::string_view AniClipName = "ingame_topbar_inout";
    static constexpr float BarHeight = 96;

    rt::Label* firstWinnerPoint = nullptr;
    rt::Label* secondWinnerPoint = nullptr;
    rt::Label* titleLabel = nullptr;
    rt::GameObject* prizeObj = nullptr;
    rt::Animation* ani = nullptr;
    bool showPanel = true;

    void Build();
    void SetData();
    // The bar of a match on this device shows the kind of match instead of prizes.
    void SetLocalTitle(const std::string& title);
    void PlayAnimation(bool goUp);
    void OnClick_PanelBtn();
    void OnClick_ExitGame();
};
