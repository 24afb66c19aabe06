#pragma once
// The game's sounds, synthesised in code: mono 16-bit PCM at 44.1 kHz. Every clip is the same on
// every run (fixed noise seeds), peaks below full scale, and effects start and end at silence.
// The two music loops are written round a circle, so their last sample runs into their first.
#include <memory>

#include "runtime/IAudio.h"
#include "shell/SoundType.h"

class SoundClips {
public:
    static constexpr int SampleRate = 44100;
    // Highest absolute sample of any clip, a little below full scale.
    static constexpr int PeakLimit = 29000;

    static rt::AudioClip DiceRattle();
    // The hop of a token after a throw of dieValue (1..6): a higher throw hops higher. Other
    // seats' hops are softer and rounder so the user hears which tokens are theirs.
    static rt::AudioClip Hop(int dieValue, bool ownToken);
    static rt::AudioClip Capture();
    static rt::AudioClip Goal();
    static rt::AudioClip Fanfare();
    static rt::AudioClip WheelTicks();
    static rt::AudioClip ButtonClick();
    static rt::AudioClip LobbyLoop();
    static rt::AudioClip MatchLoop();

    // The clip each effect and track plays.
    static rt::AudioClip ForEffect(EFFECTSOUND_TYPE type);
    static rt::AudioClip ForBgm(BGM_TYPE type);
};
