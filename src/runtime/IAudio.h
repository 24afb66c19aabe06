#pragma once
// Audio sources: a clip of PCM samples played once or looped at a volume. Headless runs use a
// silent implementation that still tracks what plays, so tests can read it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace rt {

struct AudioClip {
    std::string name;
    int sampleRate = 44100;
    std::vector<std::int16_t> samples;  // mono
    float Length() const { return sampleRate > 0 ? float(samples.size()) / float(sampleRate) : 0.f; }
};

using AudioSourceId = int;

class IAudio {
public:
    virtual ~IAudio() = default;
    virtual AudioSourceId CreateSource() = 0;
    virtual void Play(AudioSourceId source, std::shared_ptr<const AudioClip> clip, bool loop,
                      float volume) = 0;
    virtual void Stop(AudioSourceId source) = 0;
    virtual void SetVolume(AudioSourceId source, float volume) = 0;
    virtual bool IsPlaying(AudioSourceId source) const = 0;
};

}  // namespace rt
