/*
 * Copies the clip into a byte buffer, lets SDL convert it in place, and trims the result to whole
 * frames; bad formats and SDL errors give an empty result.
 */
#include "render/AudioConvert.h"

#include <cstring>

namespace rt::render {

std::vector<std::uint8_t> AudioConvert::ToDevice(const AudioClip& clip, const AudioFormat& out) {
    if (clip.samples.empty() || clip.sampleRate <= 0 || out.frequency <= 0 || out.channels <= 0) return {};
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, 1, clip.sampleRate, out.format, Uint8(out.channels),
                          out.frequency) < 0)
        return {};
    const std::size_t inBytes = clip.samples.size() * sizeof(std::int16_t);
    // SDL works inside this buffer, so it needs len_mult times the input size for intermediate
    // stages.
    std::vector<std::uint8_t> buffer(inBytes * std::size_t(cvt.len_mult > 0 ? cvt.len_mult : 1));
    std::memcpy(buffer.data(), clip.samples.data(), inBytes);
    if (cvt.needed) {
        cvt.buf = buffer.data();
        cvt.len = int(inBytes);
        if (SDL_ConvertAudio(&cvt) != 0) return {};
        buffer.resize(std::size_t(cvt.len_cvt));
    } else {
        buffer.resize(inBytes);
    }
    // Whole frames only, so a looped chunk never slips by a byte.
    const std::size_t frame = std::size_t(SDL_AUDIO_BITSIZE(out.format) / 8) * std::size_t(out.channels);
    // With 16-bit stereo a frame is 4 bytes, so 1027 bytes become 1024.
    buffer.resize(buffer.size() / frame * frame);
    return buffer;
}

}  // namespace rt::render
