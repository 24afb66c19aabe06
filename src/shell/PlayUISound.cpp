/*
 * Plays the click sound by three routes. Clicks arrive through a callback that Start adds to the
 * button, hover and press are polled in Update against mIsOver, and enabling or disabling plays
 * straight from its hook. Custom plays nothing by itself and leaves Play to outside callers.
 */
#include "shell/PlayUISound.h"

#include "runtime/Button.h"
#include "runtime/Runtime.h"
#include "runtime/WeakRef.h"
#include "shell/SoundManager.h"

bool PlayUISound::canPlay() const {
    if (!IsActiveAndEnabled()) return false;
    const rt::Button* button = GetComponent<rt::Button>();
    return !button || button->Enabled();
}

void PlayUISound::Play() const {
    if (SoundManager* sound = SoundManager::Get()) sound->PlayEffectSound(EFFECTSOUND_TYPE::UI_CLICK);
}

void PlayUISound::Start() {
    rt::Button* button = GetComponent<rt::Button>();
    if (!button) return;
    // The button outlives nothing: it may keep the callback after this component is gone.
    button->AddOnClick([self = rt::WeakRef<PlayUISound>(this)] {
        PlayUISound* me = self.Get();
        // The trigger is tested at click time, so changing it later needs no new registration.
        if (me && !me->IsDestroyed() && me->trigger == Trigger::OnClick && me->canPlay()) me->Play();
    });
    // Takes the present state as the starting point, so a pointer already resting on the control
    // does not count as entering.
    mIsOver = trigger == Trigger::OnPress || trigger == Trigger::OnRelease ? Pressed() : Hovered();
}

bool PlayUISound::Hovered() const {
    rt::Input& input = GetRuntime().GetInput();
    const rt::Vec2 at = input.PointerPosition();
    rt::PointerHandler* top = input.HitTest(at.x, at.y);
    // Only the topmost hit counts, so a control covered by another handler is not hovered.
    return top && &top->GetGameObject() == &GetGameObject();
}

bool PlayUISound::Pressed() const {
    const rt::Button* button = GetComponent<rt::Button>();
    return button && button->IsPressed();
}

void PlayUISound::Update() {
    switch (trigger) {
        case Trigger::OnMouseOver:
        case Trigger::OnMouseOut: {
            const bool over = Hovered();
            if (over == mIsOver) return;
            // Recorded before canPlay is asked, so a change while the button is disabled is used
            // up, not played later.
            mIsOver = over;
            // For OnMouseOut the comparison yields false, so leaving (over is false) plays and
            // entering does not.
            if (over == (trigger == Trigger::OnMouseOver) && canPlay()) Play();
            return;
        }
        case Trigger::OnPress:
        case Trigger::OnRelease: {
            const bool pressed = Pressed();
            if (pressed == mIsOver) return;
            mIsOver = pressed;
            if (pressed == (trigger == Trigger::OnPress) && canPlay()) Play();
            return;
        }
        default:
            return;
    }
}

void PlayUISound::OnEnable() {
    if (trigger == Trigger::OnEnable) Play();
}

void PlayUISound::OnDisable() {
    if (trigger == Trigger::OnDisable) Play();
}
