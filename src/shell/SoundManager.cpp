/*
 * Plays music and effects through the runtime's audio device, with a separate source for each
 * track and effect. Awake creates the sources, and the play and stop calls find one by enum value,
 * doing nothing when there is no device or the source is 0. Clips are synthesised on first use and
 * then shared.
 */
#include "shell/SoundManager.h"

#include "runtime/Runtime.h"
#include "runtime/Shared.h"
#include "shell/SoundClips.h"

SoundManager* SoundManager::Get() {
    return rt::TaggedComponent<SoundManager>("Sound");
}

rt::IAudio* SoundManager::Audio() const {
    return GetRuntime().Audio();
}

void SoundManager::Awake() {
    rt::IAudio* audio = Audio();
    if (!audio) return;
    for (auto& source : m_bgms) source = audio->CreateSource();
    for (auto& source : m_effects) source = audio->CreateSource();
}

std::shared_ptr<const rt::AudioClip> SoundManager::BgmClip(BGM_TYPE t) {
    // Static, so the clips outlive this component and a later SoundManager reuses them.
    static std::array<std::shared_ptr<const rt::AudioClip>, static_cast<std::size_t>(BGM_TYPE::__MAX__)>
        clips;
    // The index is not checked here. PlayBGM calls this only after BgmSource returned a nonzero
    // source, which proves the range.
    auto& clip = clips[static_cast<std::size_t>(t)];
    if (!clip) clip = std::make_shared<const rt::AudioClip>(SoundClips::ForBgm(t));
    return clip;
}

std::shared_ptr<const rt::AudioClip> SoundManager::EffectClip(EFFECTSOUND_TYPE t) {
    static std::array<std::shared_ptr<const rt::AudioClip>,
                      static_cast<std::size_t>(EFFECTSOUND_TYPE::__MAX__)>
        clips;
    auto& clip = clips[static_cast<std::size_t>(t)];
    if (!clip) clip = std::make_shared<const rt::AudioClip>(SoundClips::ForEffect(t));
    return clip;
}

rt::AudioSourceId SoundManager::BgmSource(BGM_TYPE t) const {
    const int i = static_cast<int>(t);
    // Out-of-range values give 0, which callers treat as no source.
    return i >= 0 && i < static_cast<int>(BGM_TYPE::__MAX__) ? m_bgms[static_cast<std::size_t>(i)] : 0;
}

rt::AudioSourceId SoundManager::EffectSource(EFFECTSOUND_TYPE t) const {
    const int i = static_cast<int>(t);
    return i >= 0 && i < static_cast<int>(EFFECTSOUND_TYPE::__MAX__) ? m_effects[static_cast<std::size_t>(i)]
                                                                     : 0;
}

void SoundManager::m_bgmMute(bool mute) {
    // Stored before the device check, so a later PlayBGM respects it. Muting sets the volume to
    // zero and does not stop the track.
    _bgmMute = mute;
    rt::IAudio* audio = Audio();
    if (!audio) return;
    for (rt::AudioSourceId source : m_bgms) {
        if (source) audio->SetVolume(source, mute ? 0.f : MusicVolume);
    }
}

void SoundManager::PlayBGM(BGM_TYPE t) {
    rt::IAudio* audio = Audio();
    const rt::AudioSourceId source = BgmSource(t);
    if (!audio || !source) return;
    audio->Play(source, BgmClip(t), true, _bgmMute ? 0.f : MusicVolume);
}

void SoundManager::StopBGM(BGM_TYPE t) {
    rt::IAudio* audio = Audio();
    const rt::AudioSourceId source = BgmSource(t);
    if (audio && source) audio->Stop(source);
}

void SoundManager::PlayEffectSound(EFFECTSOUND_TYPE t) {
    // With no switch set, effects play.
    if (m_effectSwitch && !m_effectSwitch()) return;
    rt::IAudio* audio = Audio();
    const rt::AudioSourceId source = EffectSource(t);
    if (!audio || !source) return;
    // Repeating an effect restarts it; different effects can overlap.
    if (audio->IsPlaying(source)) audio->Stop(source);
    audio->Play(source, EffectClip(t), false, EffectVolume);
}
