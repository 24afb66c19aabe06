/*
 * Advances the clip named by m_current and poses the object through that clip's sample function.
 * PlayFrom sets name, speed and time together and poses at once; Update then moves m_time, handles
 * the end and poses again. The current clip is kept by name and looked up on each use, so adding
 * clips may move the list.
 */
#include "runtime/Animation.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "base/Log.h"
#include "runtime/Runtime.h"

namespace rt {

void Animation::AddClip(AnimationClip clip) {
    for (auto& c : m_clips) {
        if (c.name == clip.name) {
            c = std::move(clip);
            return;
        }
    }
    m_clips.push_back(std::move(clip));
}

const AnimationClip* Animation::Find(std::string_view name) const {
    for (const auto& c : m_clips) {
        if (c.name == name) return &c;
    }
    return nullptr;
}

float Animation::Length(std::string_view name) const {
    const AnimationClip* clip = Find(name);
    return clip ? clip->length : 0.f;
}

bool Animation::Play(std::string_view name, float speed) {
    return PlayFrom(name, speed < 0 ? 1.f : 0.f, speed);
}

// Name and time are set before posing, because NormalizedTime reads both. With a length of 0.4 and
// a start of 0.25, m_time becomes 0.1. An unknown name leaves the current playback untouched.
bool Animation::PlayFrom(std::string_view name, float normalizedTime, float speed) {
    const AnimationClip* clip = Find(name);
    if (!clip) {
        base::Logger(base::Channels::RUNTIME)
            ->warn("no animation clip \"{}\" on \"{}\"", name, GetGameObject().Path());
        return false;
    }
    m_current = clip->name;
    m_speed = speed;
    m_time = std::clamp(normalizedTime, 0.f, 1.f) * clip->length;
    m_playing = true;
    GetRuntime().WakeIn(0);
    Pose(*clip, NormalizedTime());
    return true;
}

void Animation::Stop() {
    m_playing = false;
}

bool Animation::Sample(std::string_view name, float normalizedTime) {
    const AnimationClip* clip = Find(name);
    if (!clip) return false;
    Pose(*clip, std::clamp(normalizedTime, 0.f, 1.f));
    return true;
}

float Animation::NormalizedTime() const {
    const AnimationClip* clip = Find(m_current);
    if (!clip) return 0;
    // A clip without length counts as complete, which also avoids dividing by zero.
    return clip->length > 0 ? std::clamp(m_time / clip->length, 0.f, 1.f) : 1.f;
}

void Animation::Pose(const AnimationClip& clip, float normalizedTime) {
    if (!clip.sample) return;
    try {
        clip.sample(GetGameObject(), normalizedTime);
    } catch (const std::exception& e) {
        base::Logger(base::Channels::RUNTIME)
            ->error("clip \"{}\" on \"{}\" threw: {}", clip.name, GetGameObject().Path(), e.what());
    } catch (...) {
        base::Logger(base::Channels::RUNTIME)
            ->error("clip \"{}\" on \"{}\" threw", clip.name, GetGameObject().Path());
    }
}

void Animation::Update() {
    if (!m_playing) return;
    // Asks for the next step without delay, so a run that sleeps between changes keeps stepping
    // while a clip plays.
    GetRuntime().WakeIn(0);
    const AnimationClip* clip = Find(m_current);
    if (!clip) {
        m_playing = false;
        return;
    }
    m_time += GetRuntime().DeltaTime() * m_speed;
    bool finished = false;
    if (clip->length <= 0) {
        finished = true;
        m_time = 0;
    } else if (m_time >= clip->length || m_time <= 0) {
        // The direction decides which end counts: forward finishes at the length, backward at 0. A
        // forward clip still at 0 therefore goes on.
        const bool atEnd = m_speed >= 0;
        if (clip->loop && m_speed != 0) {
            // Keeps the overshoot: with a length of 0.5, a time of 0.6 becomes 0.1, and -0.1
            // becomes 0.4 after the correction below.
            m_time = std::fmod(m_time, clip->length);
            if (m_time < 0) m_time += clip->length;
        } else if ((atEnd && m_time >= clip->length) || (!atEnd && m_time <= 0)) {
            m_time = atEnd ? clip->length : 0.f;
            finished = true;
        }
    }
    const std::string name = m_current;  // the pose or the callback may start another clip
    Pose(*clip, clip->length > 0 ? m_time / clip->length : 1.f);
    if (finished && m_current == name) {
        // Cleared before the callback, so a Play from inside it stays in effect.
        m_playing = false;
        if (m_onFinished) {
            try {
                m_onFinished(name);
            } catch (const std::exception& e) {
                base::Logger(base::Channels::RUNTIME)
                    ->error("clip end on \"{}\" threw: {}", GetGameObject().Path(), e.what());
            } catch (...) {
                base::Logger(base::Channels::RUNTIME)
                    ->error("clip end on \"{}\" threw", GetGameObject().Path());
            }
        }
    }
}

}  // namespace rt
