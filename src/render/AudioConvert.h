#pragma once
// Turns a mono 16-bit clip into the mixer's output format (rate, sample format, channels), so it
// can be played as a mixer chunk. Pure: no audio device needed.
#include <SDL.h>

#include <cstdint>
#include <vector>

#include "runtime/IAudio.h"

namespace rt::render {

struct AudioFormat {
    int frequency = 44100;
    SDL_AudioFormat format = AUDIO_S16SYS;
    int channels = 2;
};

class AudioConvert {
public:
    // The clip's bytes in `out`; empty for an empty or unreadable clip.
    static std::vector<std::uint8_t> ToDevice(const AudioClip& clip, const AudioFormat& out);
};

}  // namespace rt::render
