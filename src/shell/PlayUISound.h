#pragma once
// Makes a UI control click: plays UI_CLICK through the sound player on the control's trigger.
// Pointer triggers play only while the component is enabled and the control's button, if it has
// one, is enabled; OnEnable and OnDisable play whenever the object turns on or off.
#include "runtime/Component.h"

class PlayUISound : public rt::Component {
public:
    enum class Trigger {
        OnClick = 0,
        OnMouseOver = 1,
        OnMouseOut = 2,
        OnPress = 3,
        OnRelease = 4,
        Custom = 5,
        OnEnable = 6,
        OnDisable = 7
    };

    PlayUISound() = default;
    explicit PlayUISound(Trigger t) : trigger(t) {}

    Trigger trigger = Trigger::OnClick;
    bool mIsOver = false;  // the last hover (or press) state seen
    int SoundIndex = 0;    // kept from the scene; the sound is always UI_CLICK

    bool canPlay() const;
    void Play() const;

protected:
    void Start() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    bool Hovered() const;
    bool Pressed() const;
};
