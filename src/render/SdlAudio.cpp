#include "render/SdlAudio.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "base/Log.h"

// Windows has no /dev/null to point stderr at (and its quiet device, NUL, is not needed there).
#if !defined(_WIN32) && __has_include(<unistd.h>)
#include <fcntl.h>
#include <unistd.h>
#define DORVANI_HAS_DUP 1
#endif

namespace rt::render {

namespace {

// The sound libraries print their own complaints to stderr when there is no device (several
// lines of them); while the device opens they go to the null device, and our one warning stays.
class QuietStderr {
public:
    QuietStderr() {
#ifdef DORVANI_HAS_DUP
        std::fflush(stderr);
        // A copy of the real stderr is kept so the destructor can put it back; the flush before it
        // sends text already buffered to the right place.
        m_saved = ::dup(STDERR_FILENO);
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (m_saved >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
        if (null >= 0) ::close(null);
#endif
    }
    ~QuietStderr() {
#ifdef DORVANI_HAS_DUP
        std::fflush(stderr);
        // The flush above runs while the null device is still in place, so text buffered in the
        // meantime is dropped and not shown late.
        if (m_saved >= 0) {
            ::dup2(m_saved, STDERR_FILENO);
            ::close(m_saved);
        }
#endif
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int m_saved = -1;
};

}  // namespace

SdlAudio::SdlAudio() {
    std::string failure;
    {
        // The inner block ends before the warning is logged, so stderr is already restored by
        // then.
        const QuietStderr quiet;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            failure = std::string("No audio: ") + SDL_GetError();
        } else if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
            failure = std::string("No audio device: ") + Mix_GetError();
            // Undone here because the destructor returns early when the device is not open.
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
    }
    if (!failure.empty()) {
        base::Logger(base::Channels::AUDIO)->warn("{}; playing on without sound", failure);
        return;
    }
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    // The device may have opened with other values than those asked for; clips are converted to
    // what it reports.
    Mix_QuerySpec(&frequency, &format, &channels);
    m_format = {frequency, format, channels};
    Mix_AllocateChannels(0);
    m_open = true;
}

SdlAudio::~SdlAudio() {
    if (!m_open) return;
    Mix_HaltChannel(-1);
    // Chunks are freed after all channels have halted and before the mixer closes.
    for (auto& [key, c] : m_chunks) Mix_FreeChunk(c.chunk);
    m_chunks.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int SdlAudio::Channel(AudioSourceId source) const {
    // Source 1 is channel 0. Unknown sources give -1, which callers must check for, because the
    // mixer takes channel -1 to mean all channels.
    return source >= 1 && source <= m_sources ? source - 1 : -1;
}

AudioSourceId SdlAudio::CreateSource() {
    ++m_sources;
    if (m_open) Mix_AllocateChannels(m_sources);
    return m_sources;
}

Mix_Chunk* SdlAudio::ChunkFor(const std::shared_ptr<const AudioClip>& clip) {
    // Clips that are gone free their chunks (the map holds the only reference then).
    for (auto it = m_chunks.begin(); it != m_chunks.end();) {
        if (it->second.clip.use_count() == 1 && it->first != clip.get()) {
            bool playing = false;
            // A chunk still sounding on some channel is left for a later call to free.
            for (int ch = 0; ch < m_sources && !playing; ++ch)
                playing = Mix_Playing(ch) && Mix_GetChunk(ch) == it->second.chunk;
            if (!playing) {
                Mix_FreeChunk(it->second.chunk);
                it = m_chunks.erase(it);
                continue;
            }
        }
        ++it;
    }
    if (auto it = m_chunks.find(clip.get()); it != m_chunks.end()) return it->second.chunk;
    Chunk c;
    c.clip = clip;
    c.bytes = AudioConvert::ToDevice(*clip, m_format);
    if (c.bytes.empty()) return nullptr;
    // The mixer does not copy these bytes, so they are stored beside the chunk. Moving the vector
    // into the map keeps its buffer, and the pointer stays good.
    c.chunk = Mix_QuickLoad_RAW(c.bytes.data(), Uint32(c.bytes.size()));
    if (!c.chunk) return nullptr;
    return m_chunks.emplace(clip.get(), std::move(c)).first->second.chunk;
}

void SdlAudio::Play(AudioSourceId source, std::shared_ptr<const AudioClip> clip, bool loop, float volume) {
    const int ch = Channel(source);
    if (!m_open || ch < 0 || !clip) return;
    // Halting first means the clip this source played before no longer counts as playing when
    // ChunkFor clears out old chunks.
    Mix_HaltChannel(ch);
    Mix_Chunk* chunk = ChunkFor(clip);
    if (!chunk) return;
    // A volume of 0.5 becomes 64 of the mixer's 128.
    Mix_Volume(ch, int(std::lround(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME)));
    if (Mix_PlayChannel(ch, chunk, loop ? -1 : 0) < 0)
        base::Logger(base::Channels::AUDIO)->warn("{} did not play: {}", clip->name, Mix_GetError());
}

void SdlAudio::Stop(AudioSourceId source) {
    const int ch = Channel(source);
    if (m_open && ch >= 0) Mix_HaltChannel(ch);
}

void SdlAudio::SetVolume(AudioSourceId source, float volume) {
    const int ch = Channel(source);
    if (m_open && ch >= 0) Mix_Volume(ch, int(std::lround(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME)));
}

bool SdlAudio::IsPlaying(AudioSourceId source) const {
    const int ch = Channel(source);
    return m_open && ch >= 0 && Mix_Playing(ch) != 0;
}

}  // namespace rt::render
