#pragma once
// Audio sources over SDL_mixer: each source is a mixer channel; a clip becomes a mixer chunk in
// the device's format the first time it plays and stays cached while the clip lives. Music loops
// are looped chunks, so they repeat sample-exact. Without an audio device every call is accepted
// and nothing is heard (IsPlaying answers false).
#include <SDL_mixer.h>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "render/AudioConvert.h"
#include "runtime/IAudio.h"

namespace rt::render {

class SdlAudio : public IAudio {
public:
    SdlAudio();
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    bool IsOpen() const { return m_open; }
    const AudioFormat& Format() const { return m_format; }

    AudioSourceId CreateSource() override;
    void Play(AudioSourceId source, std::shared_ptr<const AudioClip> clip, bool loop, float volume) override;
    void Stop(AudioSourceId source) override;
    void SetVolume(AudioSourceId source, float volume) override;
    bool IsPlaying(AudioSourceId source) const override;

private:
    struct Chunk {
        std::shared_ptr<const AudioClip> clip;  // keeps the key alive
        std::vector<std::uint8_t> bytes;
        Mix_Chunk* chunk = nullptr;
    };
    int Channel(AudioSourceId source) const;
    Mix_Chunk* ChunkFor(const std::shared_ptr<const AudioClip>& clip);

    bool m_open = false;
    AudioFormat m_format;
    int m_sources = 0;
    std::map<const AudioClip*, Chunk> m_chunks;
};

}  // namespace rt::render
