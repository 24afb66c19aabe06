#pragma once
// A seat panel of the match screen, the base of the local and the online panel: the seat's name,
// the turn highlight, the die's anchor and the auto button.
#include <vector>

#include "runtime/Button.h"
#include "runtime/Component.h"
#include "runtime/Label.h"
#include "runtime/TweenAlpha.h"
#include "runtime/TweenRotation.h"

class Player;

// Where a panel sits and how it is laid out: the die slot (when the die moves to the panels) on
// the side facing the middle of the screen.
struct PanelLayout {
    float x = 0, y = 0, width = 330, height = 150;
    bool hasDieSlot = true;
    bool dieOnLeft = false;
    // x of the content column (name, auto button) and its width, from the panel's centre.
    float ContentX() const;
    float ContentWidth() const;
    float TokenX() const;
};

class PlayerUI : public rt::Component {
public:
    struct AutoPlayButton {
        rt::GameObject* parentObj = nullptr;
        rt::Label* label = nullptr;
        rt::Button* button = nullptr;
        std::vector<rt::TweenRotation*> tweenList;
        bool isPlaying = false;
    };

    rt::GameObject* parent = nullptr;
    rt::Label* nameLabel = nullptr;
    rt::GameObject* dicePos = nullptr;
    rt::GameObject* turnAlertObj = nullptr;
    rt::TweenAlpha* turnAlertTween = nullptr;
    AutoPlayButton autoPlayBtn;
    Player* targetPlayer = nullptr;
    bool send2server = false;

    Player* TargetPlayer() const { return targetPlayer; }
    void SetActive(bool active);
    void SetActiveTurnObj(bool active);
    virtual void SetUI(Player* player);
    virtual void UpdateUI() = 0;
    void OnClick_Auto();
    void SwitchAutoPlay(bool onOff);
    // Whether the auto button is offered on this panel (the one the switch acts on).
    void SetAutoButtonShown(bool shown);

protected:
    // The frame every panel has: highlight, background, name, auto button, die slot. Returns the
    // panel object (`parent`), a child of holder.
    rt::GameObject* BuildFrame(rt::GameObject* holder, const PanelLayout& layout, float nameY, float autoY);
    PanelLayout m_layout;
};
