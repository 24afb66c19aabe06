#pragma once
// Audio without sound, for headless runs and tests: it keeps every source's clip, loop flag,
// volume and playing state. A clip that does not loop stops once its length has passed. Time
// passes through Tick(dt), or, when a clock is given (the runtime's engine time), by reading it:
// the source then stops playing once the clock has moved the clip's length past its start.
#include <cstddef>
#include <functional>
#include <map>
#include <memory>

#include "runtime/IAudio.h"

namespace rt {

class SilentAudio : public IAudio {
public:
    SilentAudio() = default;
    explicit SilentAudio(std::function<double()> clock) : m_clock(std::move(clock)) {}

    AudioSourceId CreateSource() override;
    void Play(AudioSourceId source, std::shared_ptr<const AudioClip> clip, bool loop, float volume) override;
    void Stop(AudioSourceId source) override;
    void SetVolume(AudioSourceId source, float volume) override;
    bool IsPlaying(AudioSourceId source) const override;

    // Advances this audio's own time; ignored when a clock was given.
    void Tick(double dt);

    // For tests.
    std::shared_ptr<const AudioClip> Clip(AudioSourceId source) const;
    float Volume(AudioSourceId source) const;
    bool IsLooping(AudioSourceId source) const;
    std::size_t SourceCount() const { return m_sources.size(); }
    std::size_t PlayCount() const { return m_playCount; }  // calls of Play that started a clip

private:
    struct Source {
        std::shared_ptr<const AudioClip> clip;
        bool loop = false;
        float volume = 1.f;
        bool playing = false;
        double startTime = 0;
    };
    double Now() const { return m_clock ? m_clock() : m_time; }
    const Source* Find(AudioSourceId source) const;
    Source* Find(AudioSourceId source);

    std::function<double()> m_clock;
    double m_time = 0;
    std::map<AudioSourceId, Source> m_sources;
    AudioSourceId m_nextId = 1;
    std::size_t m_playCount = 0;
};

}  // namespace rt
