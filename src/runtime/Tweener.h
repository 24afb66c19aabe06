#pragma once
// The base of the fade, rotation, position and scale effects: a factor that runs from 0 to 1
// (forward) or back (reverse) over the duration, after an optional delay, sampled each Update
// through an easing curve. Once: stops at the end and calls the finished callback; Loop: starts
// over; PingPong: turns round at each end. A new tween waits for PlayForward / PlayReverse
// unless it is made to play when enabled (the usual way for looping highlights).
#include <functional>

#include <cstdint>

#include "runtime/Component.h"
#include "runtime/Runtime.h"

namespace rt {

class Tweener : public Component {
public:
    enum class Style { Once, Loop, PingPong };
    enum class Ease { Linear, EaseIn, EaseOut, EaseInOut };
    // How often an idle window steps for a looping tween: a looping tween samples on the runtime's
    // pulse beat only (the time between beats is kept and applied at the next one).
    static constexpr double LoopFrameSeconds = Runtime::PulseSeconds;

    float Duration() const { return m_duration; }
    void SetDuration(float seconds) { m_duration = seconds; }
    void SetDelay(float seconds) { m_delay = seconds; }
    void SetStyle(Style style) { m_style = style; }
    void SetEase(Ease ease) { m_ease = ease; }
    void SetPlayOnEnable(bool play) { m_playOnEnable = play; }
    void SetOnFinished(std::function<void()> callback) { m_onFinished = std::move(callback); }

    // Plays from where the factor is now toward 1 (forward) or 0 (reverse).
    void PlayForward() { Play(true); }
    void PlayReverse() { Play(false); }
    void Play(bool forward);
    // Factor back to the start of the forward direction (0) and sampled there; stops playing.
    void ResetToBeginning();
    // Jumps to a factor and samples it; keeps the playing state.
    void SetFactor(float factor);
    void Stop() { m_playing = false; }
    float Factor() const { return m_factor; }
    bool IsPlaying() const { return m_playing; }
    bool IsForward() const { return m_forward; }

protected:
    // Applies the eased value (0..1) to the object.
    virtual void OnSample(float value) = 0;
    void OnEnable() override;
    void Update() override;

private:
    float Eased(float factor) const;

    float m_duration = 1;
    float m_delay = 0;
    float m_delayLeft = 0;
    float m_factor = 0;
    Style m_style = Style::Once;
    Ease m_ease = Ease::Linear;
    bool m_forward = true;
    bool m_playing = false;
    bool m_playOnEnable = false;
    float m_held = 0;              // a loop's time since its last beat
    std::uint64_t m_beat = ~0ull;  // the beat a loop last sampled on
    std::function<void()> m_onFinished;
};

}  // namespace rt
