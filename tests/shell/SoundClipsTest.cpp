/*
 * Judges generated sound clips by measuring their samples, since a test cannot listen. Small
 * helpers work out loudness, the number of separate onsets and a rough pitch. One parameterised
 * suite runs over the clips listed by AllClips() and checks format, level, repeatability and clean
 * ends. The remaining tests look at the hop sounds, whose count, length and pitch depend on the
 * die, and at the mapping from enum values to clips.
 */
#include "shell/SoundClips.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

int Peak(const rt::AudioClip& clip) {
    int peak = 0;
    for (auto s : clip.samples) peak = std::max(peak, std::abs(int(s)));
    return peak;
}

// The sum stops at the end of the clip but is still divided by the full count, so a span that
// reaches past the end reads as quieter. The count must not be zero.
double Rms(const rt::AudioClip& clip, std::size_t from, std::size_t count) {
    double sum = 0;
    for (std::size_t i = from; i < from + count && i < clip.samples.size(); ++i)
        sum += double(clip.samples[i]) * clip.samples[i];
    return std::sqrt(sum / double(count));
}

// Loud moments: the envelope rises over half the peak, having fallen under a quarter since.
int CountOnsets(const rt::AudioClip& clip) {
    // At 44100 samples a second, 88 samples last 1.995 ms. A remainder shorter than one window at
    // the end of the clip is not looked at.
    const std::size_t window = 88;  // 2 ms
    const double peak = Peak(clip);
    int onsets = 0;
    bool quiet = true;
    for (std::size_t at = 0; at + window <= clip.samples.size(); at += window) {
        int level = 0;
        for (std::size_t i = at; i < at + window; ++i)
            level = std::max(level, std::abs(int(clip.samples[i])));
        // Two thresholds keep a level that wavers around half the peak from counting several
        // times. With a peak of 1000, a window reaching 501 counts once, and nothing counts again
        // until a window stays below 250. A silent clip gives 0, because its level never exceeds
        // 0.
        if (quiet && level > 0.5 * peak) {
            ++onsets;
            quiet = false;
        } else if (!quiet && level < 0.25 * peak) {
            quiet = true;
        }
    }
    return onsets;
}

// Zero counts as positive, so 5, 0, 5 has no crossing and -5, 0 has one. Over spans of equal
// length, more crossings mean a higher pitch.
int ZeroCrossings(const rt::AudioClip& clip, std::size_t from, std::size_t count) {
    int n = 0;
    for (std::size_t i = from + 1; i < from + count && i < clip.samples.size(); ++i) {
        if ((clip.samples[i - 1] < 0) != (clip.samples[i] < 0)) ++n;
    }
    return n;
}

// The text serves both as the expected clip name and as the test name. The clip itself is made
// inside the test, so listing the cases generates no audio.
struct ClipCase {
    std::string what;
    std::function<rt::AudioClip()> make;
    float minSeconds;
    float maxSeconds;
    bool loop;
};

std::vector<ClipCase> AllClips() {
    std::vector<ClipCase> cases;
    // Walks the enum by number up to __MAX__, so an effect added before that marker is covered
    // without a change here. The lambda copies the type because it runs long after the loop.
    for (int e = 0; e < int(EFFECTSOUND_TYPE::__MAX__); ++e) {
        const auto type = EFFECTSOUND_TYPE(e);
        cases.push_back({std::string(EnumUtil::Name(type)), [type] { return SoundClips::ForEffect(type); },
                         0.04f, 3.5f, false});
    }
    cases.push_back({"LOBBY", [] { return SoundClips::ForBgm(BGM_TYPE::LOBBY); }, 8.f, 30.f, true});
    cases.push_back({"INGAME", [] { return SoundClips::ForBgm(BGM_TYPE::INGAME); }, 8.f, 30.f, true});
    return cases;
}

class EveryClip : public testing::TestWithParam<ClipCase> {};

TEST_P(EveryClip, IsAudibleMonoPcmWithoutClipping) {
    const rt::AudioClip clip = GetParam().make();
    EXPECT_EQ(clip.sampleRate, 44100);
    EXPECT_EQ(clip.name, GetParam().what);
    EXPECT_GE(clip.Length(), GetParam().minSeconds);
    EXPECT_LE(clip.Length(), GetParam().maxSeconds);
    const int peak = Peak(clip);
    EXPECT_LE(peak, SoundClips::PeakLimit);
    EXPECT_GT(peak, SoundClips::PeakLimit / 4) << "too quiet to hear";
    // Samples pinned at the limit in a row would be a clipped waveform.
    int run = 0, longest = 0;
    for (auto s : clip.samples) {
        // A single sample may touch the limit, as the top of a wave can. Two limit samples in a
        // row give a run of 2 and fail the check below.
        run = std::abs(int(s)) >= SoundClips::PeakLimit ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    EXPECT_LE(longest, 1);
}

TEST_P(EveryClip, IsTheSameOnEveryRun) {
    // The clip is generated twice, so a generator that carries state from one call to the next
    // would fail.
    EXPECT_EQ(GetParam().make().samples, GetParam().make().samples);
}

TEST_P(EveryClip, JoinsWithoutAClick) {
    const rt::AudioClip clip = GetParam().make();
    const auto& s = clip.samples;
    // This must stop the test: front() and back() need samples, and the subtraction of the
    // 441-sample span below would wrap around on a shorter clip.
    ASSERT_GT(s.size(), 1000u);
    if (!GetParam().loop) {
        // An effect starts and stops at silence.
        EXPECT_LT(std::abs(int(s.front())), 200);
        EXPECT_LT(std::abs(int(s.back())), 200);
        return;
    }
    // A loop's last sample runs into its first like any two neighbours inside it do...
    int largestStep = 0;
    for (std::size_t i = 1; i < s.size(); ++i)
        largestStep = std::max(largestStep, std::abs(int(s[i]) - int(s[i - 1])));
    const int seamStep = std::abs(int(s.front()) - int(s.back()));
    // The seam has to be clearly smoother than the roughest place inside: if the largest inner
    // step is 3000, the seam may be 1500 at most.
    EXPECT_LE(seamStep, largestStep / 2);
    // ...and the music does not fall silent before it starts again, nor start from silence.
    const std::size_t span = 441;  // 10 ms
    EXPECT_GT(Rms(clip, s.size() - span, span), Peak(clip) * 0.01);
    EXPECT_GT(Rms(clip, 0, span), Peak(clip) * 0.01);
}

INSTANTIATE_TEST_SUITE_P(Sounds, EveryClip, testing::ValuesIn(AllClips()),
                         [](const auto& info) { return info.param.what; });

TEST(SoundClipsHops, AMoveHopsOncePerCellAndLastsAsLongAsTheMove) {
    for (int die = 1; die <= 6; ++die) {
        const rt::AudioClip own = SoundClips::Hop(die, true);
        // Up to four cells take 0.15 s each, so a four lasts 0.6 s. Higher throws share that time:
        // 0.12 s a hop for a five, 0.1 s for a six.
        const float hop = die <= 4 ? 0.15f : 0.6f / float(die);
        EXPECT_EQ(CountOnsets(own), die) << "die " << die;
        EXPECT_GE(own.Length(), hop * float(die)) << "die " << die;
        // The last hop may ring on for up to 0.2 s after the move.
        EXPECT_LE(own.Length(), hop * float(die) + 0.2f) << "die " << die;
        EXPECT_EQ(CountOnsets(SoundClips::Hop(die, false)), die) << "die " << die;
    }
}

TEST(SoundClipsHops, AHigherThrowStartsHigher) {
    int last = 0;
    for (int die = 1; die <= 6; ++die) {
        // Skips the first 5 ms and measures about 36 ms. The shortest hop lasts 0.1 s, or 4410
        // samples, so the span stays within the first one.
        const int crossings = ZeroCrossings(SoundClips::Hop(die, true), 220, 1600);
        EXPECT_GT(crossings, last) << "die " << die;
        last = crossings;
    }
}

TEST(SoundClipsHops, OtherSeatsHopSofterAndLowerThanTheUser) {
    for (int die = 1; die <= 6; ++die) {
        const auto own = SoundClips::Hop(die, true);
        const auto other = SoundClips::Hop(die, false);
        EXPECT_LT(Peak(other), Peak(own));
        EXPECT_LT(ZeroCrossings(other, 220, 1600), ZeroCrossings(own, 220, 1600));
    }
}

TEST(SoundClipsHops, AThrowOutOfRangeIsHeldToTheDie) {
    EXPECT_EQ(SoundClips::Hop(0, true).samples, SoundClips::Hop(1, true).samples);
    EXPECT_EQ(SoundClips::Hop(9, true).samples, SoundClips::Hop(6, true).samples);
}

TEST(SoundClipsMapping, EveryEffectAndTrackHasItsOwnClip) {
    // __MAX__ is the end marker and no sound, so it yields an empty clip.
    EXPECT_TRUE(SoundClips::ForEffect(EFFECTSOUND_TYPE::__MAX__).samples.empty());
    EXPECT_TRUE(SoundClips::ForBgm(BGM_TYPE::__MAX__).samples.empty());
    EXPECT_EQ(SoundClips::ForEffect(EFFECTSOUND_TYPE::MOVE_PLAYER_03).samples,
              SoundClips::Hop(3, true).samples);
    EXPECT_EQ(SoundClips::ForEffect(EFFECTSOUND_TYPE::MOVE_OTHERPLAYER_05).samples,
              SoundClips::Hop(5, false).samples);
    EXPECT_NE(SoundClips::LobbyLoop().samples, SoundClips::MatchLoop().samples);
}

}  // namespace
