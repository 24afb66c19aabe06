#include "runtime/Tweener.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <utility>

#include "base/Log.h"
#include "runtime/Runtime.h"

namespace rt {

void Tweener::Play(bool forward) {
    m_forward = forward;
    m_playing = true;
    m_delayLeft = m_delay;
    m_held = 0;
    m_beat = GetRuntime().PulseBeat();
    GetRuntime().WakeIn(0);
    // Playing again from the far end, as a button that replays the effect expects.
    if (m_style == Style::Once && ((forward && m_factor >= 1) || (!forward && m_factor <= 0))) {
        m_factor = forward ? 0.f : 1.f;
    }
    OnSample(Eased(m_factor));
}

void Tweener::ResetToBeginning() {
    m_playing = false;
    m_factor = 0;
    m_delayLeft = m_delay;
    OnSample(Eased(0));
}

void Tweener::SetFactor(float factor) {
    m_factor = std::isnan(factor) ? 0.f : std::clamp(factor, 0.f, 1.f);
    OnSample(Eased(m_factor));
}

void Tweener::OnEnable() {
    if (m_playOnEnable) Play(true);
}

float Tweener::Eased(float f) const {
    constexpr float HalfPi = 1.57079632679f;
    switch (m_ease) {
        case Ease::EaseIn:
            return 1 - std::cos(f * HalfPi);
        case Ease::EaseOut:
            return std::sin(f * HalfPi);
        case Ease::EaseInOut:
            return (1 - std::cos(f * 2 * HalfPi)) / 2;
        case Ease::Linear:
            break;
    }
    return f;
}

void Tweener::Update() {
    if (!m_playing) return;
    // A looping highlight breathes slowly and reads well at a low frame rate; a move or fade
    // that ends wants every frame.
    float dt = GetRuntime().DeltaTime();
    if (m_style == Style::Once) {
        GetRuntime().WakeIn(0);
    } else {
        GetRuntime().WakeAtNextPulse();
        m_held += dt;
        const std::uint64_t beat = GetRuntime().PulseBeat();
        if (beat == m_beat) return;
        m_beat = beat;
        dt = std::exchange(m_held, 0.f);
    }
    if (m_delayLeft > 0) {
        const float used = std::min(m_delayLeft, dt);
        m_delayLeft -= used;
        dt -= used;
        if (dt <= 0) return;
    }
    const float step = m_duration > 0 ? dt / m_duration : 1.f;
    m_factor += m_forward ? step : -step;
    bool finished = false;
    // Float steps rarely land exactly on an end; a hair short counts as there.
    constexpr float Slack = 1e-5f;
    const bool pastEnd = m_forward ? m_factor >= 1 - Slack : m_factor <= Slack;
    if (pastEnd) {
        switch (m_style) {
            case Style::Once:
                m_factor = m_forward ? 1.f : 0.f;
                finished = true;
                break;
            case Style::Loop:
                m_factor -= std::floor(m_factor + (m_forward ? Slack : 0.f));  // 1.1 -> 0.1, -0.1 -> 0.9
                break;
            case Style::PingPong:
                m_factor = std::clamp(m_forward ? 2 - m_factor : -m_factor, 0.f, 1.f);
                m_forward = !m_forward;
                break;
        }
    }
    OnSample(Eased(m_factor));
    if (finished) {
        m_playing = false;
        if (m_onFinished) {
            try {
                m_onFinished();
            } catch (const std::exception& e) {
                base::Logger(base::Channels::RUNTIME)
                    ->error("tween finish on \"{}\" threw: {}", GetGameObject().Path(), e.what());
            }
        }
    }
}

}  // namespace rt
