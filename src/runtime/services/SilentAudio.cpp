/*
 * Keeps playback state for each source under its identifier. Play stamps a start time and
 * IsPlaying compares it with the present time, so the end of a clip is noticed when someone asks.
 * Without an outside clock, Tick moves the time and clears the flag of finished clips. An unknown
 * identifier logs a warning, changes nothing and reads as null, zero or false.
 */
#include "runtime/services/SilentAudio.h"

#include <algorithm>
#include <utility>

#include "base/Log.h"

namespace rt {

AudioSourceId SilentAudio::CreateSource() {
    AudioSourceId id = m_nextId++;
    m_sources.emplace(id, Source{});
    return id;
}

const SilentAudio::Source* SilentAudio::Find(AudioSourceId source) const {
    auto it = m_sources.find(source);
    if (it == m_sources.end()) {
        base::Logger(base::Channels::RUNTIME)->warn("Audio source {} does not exist", source);
        return nullptr;
    }
    return &it->second;
}

SilentAudio::Source* SilentAudio::Find(AudioSourceId source) {
    // std::as_const picks the const overload, without which this would call itself. The cast only
    // removes the const added here.
    return const_cast<Source*>(std::as_const(*this).Find(source));
}

void SilentAudio::Play(AudioSourceId source, std::shared_ptr<const AudioClip> clip, bool loop, float volume) {
    Source* s = Find(source);
    if (!s) return;
    s->clip = std::move(clip);
    s->loop = loop;
    s->volume = std::clamp(volume, 0.f, 1.f);
    // A null clip leaves the source stopped and does not count as a play.
    s->playing = s->clip != nullptr;
    s->startTime = Now();
    if (s->playing) ++m_playCount;
}

void SilentAudio::Stop(AudioSourceId source) {
    if (Source* s = Find(source)) s->playing = false;
}

void SilentAudio::SetVolume(AudioSourceId source, float volume) {
    if (Source* s = Find(source)) s->volume = std::clamp(volume, 0.f, 1.f);
}

bool SilentAudio::IsPlaying(AudioSourceId source) const {
    const Source* s = Find(source);
    if (!s || !s->playing || !s->clip) return false;
    if (s->loop) return true;
    // A clip of 2 seconds started at 10 still plays at 11.9 and is over at 12.
    return Now() - s->startTime < double(s->clip->Length());
}

void SilentAudio::Tick(double dt) {
    if (m_clock || dt <= 0) return;
    m_time += dt;
    for (auto& [id, s] : m_sources) {
        if (s.playing && !s.loop && s.clip && m_time - s.startTime >= double(s.clip->Length()))
            s.playing = false;
    }
}

std::shared_ptr<const AudioClip> SilentAudio::Clip(AudioSourceId source) const {
    const Source* s = Find(source);
    return s ? s->clip : nullptr;
}

float SilentAudio::Volume(AudioSourceId source) const {
    const Source* s = Find(source);
    return s ? s->volume : 0.f;
}

bool SilentAudio::IsLooping(AudioSourceId source) const {
    const Source* s = Find(source);
    return s && s->loop;
}

}  // namespace rt
