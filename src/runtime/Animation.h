#pragma once
// Plays named clips on its object, one at a time. Play starts a clip from its start (from its end
// at a negative speed, which plays it backwards); each Update advances the time by dt * speed and
// poses the object. A clip that is not looping stops at its end, leaving the last pose, and calls
// the finished callback. Unknown clip names are logged and ignored.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/AnimationClip.h"
#include "runtime/Component.h"

namespace rt {

class Animation : public Component {
public:
    void AddClip(AnimationClip clip);  // replaces a clip of the same name
    bool HasClip(std::string_view name) const { return Find(name) != nullptr; }
    // Length in seconds at speed 1; 0 for an unknown clip.
    float Length(std::string_view name) const;

    bool Play(std::string_view name, float speed = 1);
    // Starts at a normalised time (0..1) of the clip.
    bool PlayFrom(std::string_view name, float normalizedTime, float speed = 1);
    // Stops where it is (the pose stays).
    void Stop();
    // Poses the object at a normalised time of a clip without playing it.
    bool Sample(std::string_view name, float normalizedTime);
    bool IsPlaying() const { return m_playing; }
    bool IsPlaying(std::string_view name) const { return m_playing && m_current == name; }
    const std::string& CurrentClip() const { return m_current; }
    float NormalizedTime() const;
    float Speed() const { return m_speed; }
    void SetSpeed(float speed) { m_speed = speed; }
    void SetOnFinished(std::function<void(const std::string&)> callback) {
        m_onFinished = std::move(callback);
    }

protected:
    void Update() override;

private:
    const AnimationClip* Find(std::string_view name) const;
    void Pose(const AnimationClip& clip, float normalizedTime);

    std::vector<AnimationClip> m_clips;
    std::string m_current;
    float m_time = 0;  // seconds into the current clip
    float m_speed = 1;
    bool m_playing = false;
    std::function<void(const std::string&)> m_onFinished;
};

}  // namespace rt
