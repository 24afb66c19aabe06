#pragma once
// The music and the effects, played by enumeration value on the persistent object tagged "Sound".
// One audio source per track and per effect; the clips are synthesised (SoundClips) the first
// time each is played. Muted music keeps running silently, so unmuting picks it up mid-loop.
#include <array>
#include <functional>
#include <memory>

#include "runtime/Component.h"
#include "runtime/IAudio.h"
#include "shell/SoundType.h"

class SoundManager : public rt::Component {
public:
    static constexpr float MusicVolume = 0.6f;
    static constexpr float EffectVolume = 1.f;

    static SoundManager* Get();

    bool m_bgmMute() const { return _bgmMute; }
    void m_bgmMute(bool mute);

    void PlayBGM(BGM_TYPE t);
    void StopBGM(BGM_TYPE t);
    void PlayEffectSound(EFFECTSOUND_TYPE t);

    // The effects switch of the options (OptionManager.EffectSound); effects play while it
    // answers true. Without one, effects are on.
    void SetEffectSwitch(std::function<bool()> isOn) { m_effectSwitch = std::move(isOn); }

    // The source of a track or an effect, 0 when there is none (no audio service).
    rt::AudioSourceId BgmSource(BGM_TYPE t) const;
    rt::AudioSourceId EffectSource(EFFECTSOUND_TYPE t) const;

protected:
    void Awake() override;

private:
    // Clips are made once per process: they are the same every time and never change.
    static std::shared_ptr<const rt::AudioClip> BgmClip(BGM_TYPE t);
    static std::shared_ptr<const rt::AudioClip> EffectClip(EFFECTSOUND_TYPE t);
    rt::IAudio* Audio() const;

    std::array<rt::AudioSourceId, static_cast<std::size_t>(BGM_TYPE::__MAX__)> m_bgms{};
    std::array<rt::AudioSourceId, static_cast<std::size_t>(EFFECTSOUND_TYPE::__MAX__)> m_effects{};
    bool _bgmMute = false;
    std::function<bool()> m_effectSwitch;
};
