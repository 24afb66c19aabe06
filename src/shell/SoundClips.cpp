/*
 * Builds sound clips by arithmetic instead of loading recordings. Each sound function makes a
 * Buffer of floats, mixes Tone notes and noise Bursts into it by addition, and ends with Finish,
 * which sets the loudness and converts to 16-bit samples. Finish scales by the loudest sample, so
 * amplitudes inside a clip matter only relative to each other. ForEffect and ForBgm choose the
 * function for an enum value. No clip is kept here, so each call does the whole synthesis again.
 */
#include "shell/SoundClips.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

constexpr float Pi = 3.14159265358979f;
constexpr float Rate = static_cast<float>(SoundClips::SampleRate);

// A fixed-seed noise source, so every run makes the same clips.
class Noise {
public:
    // Zero is replaced because shifting and xoring zero gives zero again, and the generator would
    // stay stuck there.
    explicit Noise(std::uint32_t seed) : m_state(seed ? seed : 1u) {}
    float Next() {  // uniform in [-1, 1)
        // One 32-bit xorshift step. Each draw advances the state, so the order of draws is part of
        // how a clip sounds. A state of 2147483648 gives 0.
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        return static_cast<float>(m_state) / 2147483648.f - 1.f;
    }
    // Moves the -1 to 1 span onto lo to hi: with 1500 and 3200, a draw of 0 gives 2350.
    float Range(float lo, float hi) { return lo + (Next() * 0.5f + 0.5f) * (hi - lo); }

private:
    std::uint32_t m_state;
};

// One sine of a tone, at multiple times the tone's pitch. Whole multiples blend into one note,
// while others such as 2.76 sound like struck metal.
struct Partial {
    float multiple;
    float amp;
};

// One note. Callers use designated initialisers, which must follow the order of these fields, so
// moving a field breaks them.
struct Tone {
    float start = 0;      // seconds
    float length = 0.2f;  // seconds, the note stops at zero by then
    float freq = 440;
    float endFreq = 0;  // glide target; 0 keeps the pitch
    float amp = 1;
    // Seconds of straight rise from zero; the decay starts only after it.
    float attack = 0.005f;
    float decay = 0.1f;  // exponential time constant; 0 holds the level
    float vibrato = 0;   // depth as a fraction of the pitch
    std::vector<Partial> partials{{1, 1}};
};

// One hit of filtered noise. decay must be above zero, since the envelope divides by it.
struct Burst {
    float start = 0;
    float length = 0.03f;
    float amp = 1;
    float decay = 0.01f;
    float smooth = 0.5f;    // one-pole low pass: 0 passes everything, near 1 keeps only lows
    bool highPass = false;  // subtract the lows again, for hats and rattles
};

// Note 69 is 440 Hz and 12 semitones double the pitch, so 81 gives 880 Hz. Fractions are allowed,
// which AddPad uses for detuning.
float MidiHz(float note) {
    return 440.f * std::pow(2.f, (note - 69.f) / 12.f);
}

// Sample buffer. A circular one wraps every write round its end, so a note that rings past the
// end of a loop is heard at its beginning and the loop has no seam.
class Buffer {
public:
    Buffer(float seconds, bool circular)
        : m_samples(static_cast<std::size_t>(std::lround(seconds * Rate)), 0.f), m_circular(circular) {}

    std::size_t Size() const { return m_samples.size(); }

    // Mixes by adding, so overlapping notes sum. With 100 samples, a circular buffer puts index
    // 105 at 5 and -1 at 99, while a plain one drops both.
    void Add(long index, float value) {
        const long n = static_cast<long>(m_samples.size());
        if (n == 0) return;
        if (m_circular) {
            index %= n;
            // The remainder of a negative index is negative or zero in C++, so it is lifted back
            // into range.
            if (index < 0) index += n;
        } else if (index < 0 || index >= n) {
            return;
        }
        m_samples[static_cast<std::size_t>(index)] += value;
    }

    // Adds one note: the sum of its partials times an envelope of linear attack, exponential decay
    // and linear release.
    void Play(const Tone& t) {
        const long first = std::lround(t.start * Rate);
        const long count = std::lround(t.length * Rate);
        // The last 20 ms fade to zero, or 30 percent of a short note, so that a 0.05 s note keeps
        // most of its body and fades over 0.015 s.
        const float release = std::min(0.02f, t.length * 0.3f);
        const float endFreq = t.endFreq > 0 ? t.endFreq : t.freq;
        const bool glides = endFreq != t.freq;
        const bool wobbles = t.vibrato != 0.f;
        // One phase per partial, kept in [0, 1), and the decay as a per-sample factor: the music
        // loops hold thousands of notes and are made when they are first played.
        std::vector<double> phases(t.partials.size(), 0.0);
        const float attackSamples = t.attack * Rate;
        // Multiplying by this once a sample brings the level to 1/e, about 0.37, after decay
        // seconds; 0.1 s is 4410 samples.
        const float decayStep = t.decay > 0 ? std::exp(-1.f / (t.decay * Rate)) : 1.f;
        float decayed = 1.f;
        for (long i = 0; i < count; ++i) {
            const float time = static_cast<float>(i) / Rate;
            float env = attackSamples > 0 ? std::min(1.f, static_cast<float>(i) / attackSamples) : 1.f;
            if (static_cast<float>(i) > attackSamples) decayed *= decayStep;
            env *= decayed;
            const float left = t.length - time;
            if (left < release) env *= left / release;
            float freq = t.freq;
            // The glide moves by equal ratios in equal times, as the ear hears pitch. Halfway from
            // 120 to 45 Hz it stands at about 73.5 Hz, not 82.5.
            if (glides) freq *= std::pow(endFreq / t.freq, time / t.length);
            // The vibrato swings the pitch 5.5 times a second.
            if (wobbles) freq *= 1.f + t.vibrato * std::sin(2.f * Pi * 5.5f * time);
            // Cycles per sample. Adding this up, rather than computing the phase from time, keeps
            // the wave unbroken while the pitch changes.
            const double step = static_cast<double>(freq) / Rate;
            float v = 0;
            for (std::size_t k = 0; k < phases.size(); ++k) {
                v += t.partials[k].amp * std::sin(static_cast<float>(2.0 * Pi * phases[k]));
                phases[k] += step * t.partials[k].multiple;
                // Only the fraction of a cycle matters to the sine, and keeping it small preserves
                // precision in the cast to float.
                if (phases[k] >= 1.0) phases[k] -= std::floor(phases[k]);
            }
            Add(first + i, t.amp * env * v);
        }
    }

    // Draws one noise value per sample, so changing a burst's length also changes what later users
    // of the same Noise receive.
    void Play(const Burst& b, Noise& noise) {
        const long first = std::lround(b.start * Rate);
        const long count = std::lround(b.length * Rate);
        float low = 0;
        for (long i = 0; i < count; ++i) {
            const float time = static_cast<float>(i) / Rate;
            float env = std::exp(-time / b.decay);
            const float left = b.length - time;
            // Straight ramps over the last 4 ms and the first 1 ms keep the hit from starting or
            // stopping with a jump.
            if (left < 0.004f) env *= left / 0.004f;
            if (time < 0.001f) env *= time / 0.001f;
            const float raw = noise.Next();
            // Each output moves part of the way to the new sample. With smooth 0.5, two inputs of
            // 1 after silence give 0.5 and then 0.75.
            low = b.smooth * low + (1.f - b.smooth) * raw;
            Add(first + i, b.amp * env * (b.highPass ? raw - low : low));
        }
    }

    // Scales to peakFraction of the limit and rounds to 16 bits; a one-shot clip also gets short
    // fades at both ends so it never clicks on and off.
    rt::AudioClip Finish(const char* name, float peakFraction) {
        // A loop gets no fades, as they would cut a dip into the seam.
        if (!m_circular) {
            // 88 samples are about 2 ms. The limit of half the buffer keeps the two fades from
            // overlapping in a tiny clip.
            const std::size_t fade = std::min<std::size_t>(m_samples.size() / 2, 88);
            for (std::size_t i = 0; i < fade; ++i) {
                const float g = static_cast<float>(i) / static_cast<float>(fade);
                m_samples[i] *= g;
                m_samples[m_samples.size() - 1 - i] *= g;
            }
        }
        // Measured after the fades, so the scale fits what is really stored.
        float peak = 0;
        for (float s : m_samples) peak = std::max(peak, std::fabs(s));
        // A peakFraction of 0.8 puts the loudest sample at 23200. A silent buffer gets gain 0,
        // which avoids dividing by zero.
        const float gain = peak > 0 ? peakFraction * static_cast<float>(SoundClips::PeakLimit) / peak : 0.f;
        rt::AudioClip clip;
        clip.name = name;
        clip.sampleRate = SoundClips::SampleRate;
        clip.samples.reserve(m_samples.size());
        for (float s : m_samples) {
            // The clamp holds the value within 29000 either way, so the cast to 16 bits cannot
            // overflow.
            const long v = std::lround(s * gain);
            clip.samples.push_back(static_cast<std::int16_t>(
                std::clamp<long>(v, -SoundClips::PeakLimit, SoundClips::PeakLimit)));
        }
        return clip;
    }

private:
    std::vector<float> m_samples;
    // Decides both whether Add wraps and whether Finish leaves out the end fades.
    bool m_circular;
};

// One hop: a short upward "boing" with a soft landing thump under it.
void AddHop(Buffer& buf, float start, float note, bool own, float amp) {
    // The pitch slides from below the note to above it: note 72, about 523 Hz, runs from 429 to
    // 586 Hz. The user's own hop has stronger overtones and rings longer.
    const float f = MidiHz(note);
    buf.Play(Tone{.start = start,
                  .length = 0.11f,
                  .freq = f * 0.82f,
                  .endFreq = f * 1.12f,
                  .amp = amp,
                  .attack = 0.004f,
                  .decay = own ? 0.045f : 0.035f,
                  .partials = own ? std::vector<Partial>{{1, 1}, {2, 0.28f}, {3, 0.1f}}
                                  : std::vector<Partial>{{1, 1}, {2, 0.08f}}});
    // The thump has a fixed pitch, so it stays low however high the hop climbs.
    buf.Play(Tone{.start = start,
                  .length = 0.05f,
                  .freq = 190,
                  .endFreq = 110,
                  .amp = amp * 0.45f,
                  .attack = 0.002f,
                  .decay = 0.015f});
}

// A chord pad voice: detuned sines with a slow swell, for the music loops.
void AddPad(Buffer& buf, float start, float length, std::initializer_list<int> notes, float amp) {
    for (int n : notes) {
        // Two sines 0.12 semitone apart drift in and out of step, about 1.8 times a second at note
        // 60, which gives the pad its movement.
        for (float detune : {-0.06f, 0.06f}) {
            // Attack and decay scale with the length. The swell takes the first third or so, and
            // the level is still about two thirds of its peak near the end.
            buf.Play(Tone{.start = start,
                          .length = length,
                          .freq = MidiHz(static_cast<float>(n) + detune),
                          .amp = amp,
                          .attack = length * 0.35f,
                          .decay = length * 1.6f,
                          .partials = {{1, 1}, {2, 0.15f}}});
        }
    }
}

void AddPluck(Buffer& buf, float start, int note, float amp, float decay) {
    Tone t;
    t.start = start;
    // After five time constants the level is below 1 percent, so the cut is not heard. In a
    // circular buffer this tail may run on into the start.
    t.length = decay * 5.f;
    t.freq = MidiHz(static_cast<float>(note));
    t.amp = amp;
    t.attack = 0.004f;
    t.decay = decay;
    t.partials = {{1, 1}, {2, 0.35f}, {3, 0.12f}, {4, 0.05f}};
    buf.Play(t);
}

void AddBass(Buffer& buf, float start, float length, int note, float amp) {
    Tone t;
    t.start = start;
    t.length = length;
    t.freq = MidiHz(static_cast<float>(note));
    t.amp = amp;
    t.attack = 0.01f;
    // The note keeps roughly 30 percent of its level until the release, so the bass sounds held
    // rather than plucked.
    t.decay = length * 0.8f;
    t.partials = {{1, 1}, {2, 0.3f}, {3, 0.08f}};
    buf.Play(t);
}

// The fast fall from 120 to 45 Hz is what makes a plain sine sound like a drum.
void AddKick(Buffer& buf, float start, float amp) {
    buf.Play(Tone{.start = start,
                  .length = 0.22f,
                  .freq = 120,
                  .endFreq = 45,
                  .amp = amp,
                  .attack = 0.002f,
                  .decay = 0.07f});
}

// Removing the lows leaves a thin hiss. Each hat takes 2205 draws from the shared noise.
void AddHat(Buffer& buf, Noise& noise, float start, float amp) {
    Burst b;
    b.start = start;
    b.length = 0.05f;
    b.amp = amp;
    b.decay = 0.012f;
    b.smooth = 0.6f;
    b.highPass = true;
    buf.Play(b, noise);
}

// Seconds between the hops of a move of dieValue cells: 0.15 s a hop up to four cells, five and
// six cells squeezed into 0.6 s, as the tokens move on the board.
float HopInterval(int dieValue) {
    // The two branches meet at four, where 0.6 / 4 is also 0.15. Five gives 0.12 s and six gives
    // 0.1 s.
    return dieValue <= 4 ? 0.15f : 0.6f / static_cast<float>(dieValue);
}

}  // namespace

// Nine noise clicks, each with two short pings, fade out towards a low thud. The jitter, click and
// pings draw from one Noise in this order, so reordering them changes the clip.
rt::AudioClip SoundClips::DiceRattle() {
    Buffer buf(0.62f, false);
    Noise noise(0xD1CEu);
    const std::array<float, 9> hits{0.0f, 0.055f, 0.12f, 0.175f, 0.24f, 0.29f, 0.35f, 0.40f, 0.445f};
    for (std::size_t k = 0; k < hits.size(); ++k) {
        // The jitter stays below 12 ms and the smallest gap is 45 ms, so the hits keep their
        // order.
        const float at = hits[k] + noise.Range(0.f, 0.012f);
        // The hits weaken from 1 to 0.44.
        const float amp = 1.f - 0.07f * static_cast<float>(k);
        Burst click;
        click.start = at;
        click.length = 0.03f;
        click.amp = amp * 0.8f;
        click.decay = 0.006f;
        click.smooth = 0.35f;
        click.highPass = true;
        buf.Play(click, noise);
        for (int r = 0; r < 2; ++r) {
            buf.Play(Tone{.start = at,
                          .length = 0.05f,
                          .freq = noise.Range(1500.f, 3200.f),
                          .amp = amp * 0.35f,
                          .attack = 0.001f,
                          .decay = 0.012f});
        }
    }
    // Starts after the latest possible last hit, at 0.457 s, and ends at 0.61 s, inside the
    // buffer.
    buf.Play(Tone{.start = 0.49f,
                  .length = 0.12f,
                  .freq = 210,
                  .endFreq = 150,
                  .amp = 0.7f,
                  .attack = 0.002f,
                  .decay = 0.03f});  // the die comes to rest
    return buf.Finish("DICE", 0.8f);
}

rt::AudioClip SoundClips::Hop(int dieValue, bool ownToken) {
    // Keeps the table index and the division below valid: 0 is treated as 1, and 9 as 6.
    dieValue = std::clamp(dieValue, 1, 6);
    static constexpr std::array<int, 6> scale{0, 2, 4, 5, 7, 9};
    const float interval = HopInterval(dieValue);
    // The extra 0.14 s leaves room for the last hop to ring out.
    Buffer buf(interval * static_cast<float>(dieValue) + 0.14f, false);
    // The throw picks a step of a major scale. An own token with a 3 starts at 72 + 4 = 76 and
    // hops on 76, 77 and 78; another seat's starts at 71.
    const float base =
        (ownToken ? 72.f : 67.f) + static_cast<float>(scale[static_cast<std::size_t>(dieValue - 1)]);
    for (int hop = 0; hop < dieValue; ++hop) {
        // Each hop a step higher, so a long move climbs.
        AddHop(buf, interval * static_cast<float>(hop), base + static_cast<float>(hop), ownToken, 1.f);
    }
    std::string name = (ownToken ? "MOVE_PLAYER_0" : "MOVE_OTHERPLAYER_0") + std::to_string(dieValue);
    return buf.Finish(name.c_str(), ownToken ? 0.7f : 0.45f);
}

// A falling tone and a rush of air start together, and a low thud lands at 0.38 s as the tone dies
// away.
rt::AudioClip SoundClips::Capture() {
    Buffer buf(0.7f, false);
    Noise noise(0xCA7Cu);
    buf.Play(Tone{.length = 0.45f,
                  .freq = 720,
                  .endFreq = 110,
                  .amp = 0.8f,
                  .attack = 0.005f,
                  .decay = 0.22f,
                  .partials = {{1, 1}, {1.5f, 0.3f}, {2, 0.25f}}});  // the captured token is knocked away
    Burst whoosh;
    whoosh.length = 0.4f;
    whoosh.amp = 0.5f;
    whoosh.decay = 0.15f;
    // Heavy smoothing leaves mostly lows, so the noise sounds like moving air rather than hiss.
    whoosh.smooth = 0.9f;
    buf.Play(whoosh, noise);
    buf.Play(Tone{.start = 0.38f,
                  .length = 0.3f,
                  .freq = 95,
                  .endFreq = 55,
                  .amp = 1.f,
                  .attack = 0.003f,
                  .decay = 0.08f});
    return buf.Finish("CATCH_PLAYER", 0.85f);
}

rt::AudioClip SoundClips::Goal() {
    Buffer buf(0.9f, false);
    const std::array<int, 4> notes{84, 88, 91, 96};  // C6 E6 G6 C7
    for (std::size_t k = 0; k < notes.size(); ++k) {
        Tone chime;
        // The chimes start 0.07 s apart but last 0.6 s, so they pile up into a chord. The last
        // ends at 0.81 s, inside the buffer.
        chime.start = 0.07f * static_cast<float>(k);
        chime.length = 0.6f;
        chime.freq = MidiHz(static_cast<float>(notes[k]));
        chime.amp = 0.8f;
        chime.attack = 0.003f;
        chime.decay = 0.18f;
        chime.partials = {{1, 1}, {2.76f, 0.25f}, {5.4f, 0.08f}};  // bell-like overtones
        buf.Play(chime);
    }
    return buf.Finish("MOVE_PLAYER_GOALIN", 0.8f);
}

rt::AudioClip SoundClips::Fanfare() {
    Buffer buf(2.0f, false);
    const std::vector<Partial> brass{{1, 1}, {2, 0.6f}, {3, 0.4f}, {4, 0.25f}, {5, 0.12f}};
    struct Note {
        float at;
        float length;
        int note;
    };
    // Start, length and MIDI note: four quick rising notes, then one held until 1.95 s.
    const std::array<Note, 5> line{
        {{0.f, 0.16f, 67}, {0.16f, 0.16f, 72}, {0.32f, 0.16f, 76}, {0.48f, 0.3f, 79}, {0.8f, 1.15f, 84}}};
    for (const Note& n : line) {
        Tone t;
        t.start = n.at;
        t.length = n.length;
        t.freq = MidiHz(static_cast<float>(n.note));
        t.amp = 0.6f;
        t.attack = 0.02f;
        // Only the 1.15 s note passes 0.5, so it alone fades and wavers; the short ones hold their
        // level until the release.
        t.decay = n.length > 0.5f ? 0.6f : 0;
        t.vibrato = n.length > 0.5f ? 0.006f : 0;
        t.partials = brass;
        buf.Play(t);
    }
    for (int n : {60, 64, 67}) {  // the closing chord under the last note
        buf.Play(Tone{.start = 0.8f,
                      .length = 1.15f,
                      .freq = MidiHz(static_cast<float>(n)),
                      .amp = 0.3f,
                      .attack = 0.03f,
                      .decay = 0.7f,
                      .partials = brass});
    }
    return buf.Finish("CONGRATULATION", 0.85f);
}

rt::AudioClip SoundClips::WheelTicks() {
    // The wheel's pegs pass the pointer quickly at first and slower as it runs down.
    Buffer buf(3.0f, false);
    float at = 0.f;
    float gap = 0.045f;
    // The gaps grow by 7.5 percent: 0.045, 0.048, 0.052 s and so on. The last tick falls at about
    // 2.57 s, and the rest of the clip is quiet.
    while (at < 2.8f) {
        buf.Play(Tone{.start = at,
                      .length = 0.03f,
                      .freq = 2400,
                      .endFreq = 1800,
                      .amp = 0.7f,
                      .attack = 0.0008f,
                      .decay = 0.006f,
                      .partials = {{1, 1}, {1.7f, 0.4f}}});
        at += gap;
        gap *= 1.075f;
    }
    return buf.Finish("ROULLET", 0.6f);
}

// One falling blip, nearly gone after a few hundredths of a second, so quick presses stay
// distinct.
rt::AudioClip SoundClips::ButtonClick() {
    Buffer buf(0.06f, false);
    buf.Play(Tone{.length = 0.055f,
                  .freq = 1400,
                  .endFreq = 900,
                  .amp = 1.f,
                  .attack = 0.001f,
                  .decay = 0.012f,
                  .partials = {{1, 1}, {2, 0.2f}}});
    return buf.Finish("UI_CLICK", 0.55f);
}

rt::AudioClip SoundClips::LobbyLoop() {
    // Eight bars at 100 beats a minute: an easy I-vi-IV-V in C, pad, bass and a plucked tune.
    constexpr float beat = 0.6f;
    // 32 beats make 19.2 s. The length must be a whole number of bars, or the beat would stumble
    // at each repeat.
    Buffer buf(beat * 32.f, true);
    Noise noise(0x10BBu);
    struct Chord {
        int root;
        std::initializer_list<int> notes;
    };
    const std::array<Chord, 4> chords{
        {{48, {60, 64, 67}}, {45, {57, 60, 64}}, {41, {57, 60, 65}}, {43, {59, 62, 67}}}};
    // Two notes a bar, so the 16 entries last exactly the eight bars.
    const std::array<int, 16> tune{76, 74, 72, 67, 69, 72, 74, 76, 77, 76, 72, 69, 71, 74, 79, 74};
    for (int bar = 0; bar < 8; ++bar) {
        const Chord& c = chords[static_cast<std::size_t>(bar % 4)];
        const float barStart = beat * 4.f * static_cast<float>(bar);
        // Slightly longer than the bar, so neighbouring chords overlap; the last one wraps round
        // into the first bar.
        AddPad(buf, barStart, beat * 4.2f, c.notes, 0.05f);
        AddBass(buf, barStart, beat * 1.8f, c.root, 0.32f);
        // The second bass note is a fifth above the root: 48 is followed by 55.
        AddBass(buf, barStart + beat * 2.f, beat * 1.8f, c.root + 7, 0.24f);
        for (int half = 0; half < 2; ++half) {
            // Bar 2, second half, gives step 5, which is note 72.
            const int step = (bar * 2 + half) % 16;
            const int note = tune[static_cast<std::size_t>(step)];
            AddPluck(buf, barStart + beat * 2.f * static_cast<float>(half), note, 0.22f, 0.3f);
            // A softer answer one beat later, an octave lower in the first four bars and a fourth
            // lower after that: 76 in bar 0 is answered by 64, 77 in bar 4 by 72.
            AddPluck(buf, barStart + beat * (2.f * static_cast<float>(half) + 1.f),
                     bar >= 4 ? note - 5 : note - 12, 0.12f, 0.2f);
        }
        // The hats fall halfway between the beats.
        for (int b = 0; b < 4; ++b)
            AddHat(buf, noise, barStart + beat * (static_cast<float>(b) + 0.5f), 0.05f);
    }
    return buf.Finish("LOBBY", 0.55f);
}

rt::AudioClip SoundClips::MatchLoop() {
    // Eight bars at 120 beats a minute in A minor: a driving bass, kick and hats, a bright riff.
    constexpr float beat = 0.5f;
    Buffer buf(beat * 32.f, true);
    Noise noise(0x6A3Eu);
    const std::array<int, 4> roots{45, 41, 48, 43};  // Am F C G
    // Indexed by the same bar number as roots, so the two tables must keep the same chord order.
    const std::array<std::array<int, 3>, 4> triads{{{57, 60, 64}, {53, 57, 60}, {55, 60, 64}, {55, 59, 62}}};
    // Positions within a triad, not notes, so one pattern fits all four chords; values must stay 0
    // to 2.
    const std::array<int, 8> riff{0, 2, 1, 2, 0, 2, 1, 0};
    for (int bar = 0; bar < 8; ++bar) {
        const std::size_t c = static_cast<std::size_t>(bar % 4);
        const float barStart = beat * 4.f * static_cast<float>(bar);
        for (int e = 0; e < 8; ++e) {  // eighth notes
            const float at = barStart + beat * 0.5f * static_cast<float>(e);
            // The fourth and eighth notes of the bar jump up an octave.
            AddBass(buf, at, beat * 0.45f, roots[c] + (e % 4 == 3 ? 12 : 0), 0.26f);
            // The hats sit between the bass notes, louder after every second one.
            AddHat(buf, noise, at + beat * 0.25f, e % 2 ? 0.07f : 0.04f);
            // In bar 0 the second eighth takes triad entry 2, note 64, and plays it an octave up
            // as 76.
            const int note = triads[c][static_cast<std::size_t>(riff[static_cast<std::size_t>(e)])] + 12;
            // Bars 0, 2, 4 and 6 drop the last two riff notes, leaving a short rest before the
            // fuller bar that follows.
            if (bar % 2 == 1 || e < 6) AddPluck(buf, at, note, 0.1f, 0.12f);
        }
        for (int b = 0; b < 4; ++b) AddKick(buf, barStart + beat * static_cast<float>(b), 0.5f);
        AddPad(buf, barStart, beat * 4.1f, {triads[c][0], triads[c][1], triads[c][2]}, 0.025f);
    }
    return buf.Finish("INGAME", 0.55f);
}

// Single effects are matched by name. The hops are matched by range, which relies on each group of
// six enumerators being consecutive and in order: MOVE_PLAYER_03 becomes Hop(3, true).
rt::AudioClip SoundClips::ForEffect(EFFECTSOUND_TYPE type) {
    const int value = static_cast<int>(type);
    switch (type) {
        case EFFECTSOUND_TYPE::UI_CLICK:
            return ButtonClick();
        case EFFECTSOUND_TYPE::CATCH_PLAYER:
            return Capture();
        case EFFECTSOUND_TYPE::DICE:
            return DiceRattle();
        case EFFECTSOUND_TYPE::CONGRATULATION:
            return Fanfare();
        case EFFECTSOUND_TYPE::ROULLET:
            return WheelTicks();
        case EFFECTSOUND_TYPE::MOVE_PLAYER_GOALIN:
            return Goal();
        default:
            break;
    }
    if (value >= static_cast<int>(EFFECTSOUND_TYPE::MOVE_PLAYER_01) &&
        value <= static_cast<int>(EFFECTSOUND_TYPE::MOVE_PLAYER_06)) {
        return Hop(value - static_cast<int>(EFFECTSOUND_TYPE::MOVE_PLAYER_01) + 1, true);
    }
    if (value >= static_cast<int>(EFFECTSOUND_TYPE::MOVE_OTHERPLAYER_01) &&
        value <= static_cast<int>(EFFECTSOUND_TYPE::MOVE_OTHERPLAYER_06)) {
        return Hop(value - static_cast<int>(EFFECTSOUND_TYPE::MOVE_OTHERPLAYER_01) + 1, false);
    }
    // A value without a sound here gets a default-constructed clip rather than an error.
    return {};
}

// Builds a whole loop on each call, thousands of samples for each of many notes, so callers should
// keep the result.
rt::AudioClip SoundClips::ForBgm(BGM_TYPE type) {
    switch (type) {
        case BGM_TYPE::LOBBY:
            return LobbyLoop();
        case BGM_TYPE::INGAME:
            return MatchLoop();
        default:
            return {};
    }
}
