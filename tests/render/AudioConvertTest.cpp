/*
 * Checks the bytes a clip becomes for a given device format, and the per-source state of the SDL
 * player on a device without sound. The conversion tests build a ramp, convert it for a rate,
 * sample format and channel count, and copy the bytes into a typed vector to compare. The player
 * test is one long sequence on two sources, so its expectations depend on the calls before them.
 */
#include "render/AudioConvert.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "render/SdlAudio.h"

namespace {

using namespace rt::render;

rt::AudioClip Ramp(std::size_t n) {
    rt::AudioClip clip;
    clip.name = "ramp";
    for (std::size_t i = 0; i < n; ++i) clip.samples.push_back(std::int16_t(int(i % 2000) * 10 - 10000));
    return clip;
}

TEST(AudioConvert, MonoBecomesTheSameSampleOnBothChannels) {
    const rt::AudioClip clip = Ramp(1000);
    const auto bytes = AudioConvert::ToDevice(clip, {44100, AUDIO_S16SYS, 2});
    // 1000 samples on 2 channels of 2 bytes make 4000 bytes; a shorter result stops here, before
    // the loop indexes it.
    ASSERT_EQ(bytes.size(), 1000u * 2 * 2);
    std::vector<std::int16_t> out(bytes.size() / 2);
    std::memcpy(out.data(), bytes.data(), bytes.size());
    for (std::size_t i = 0; i < 1000; ++i) {
        EXPECT_EQ(out[2 * i], clip.samples[i]);
        EXPECT_EQ(out[2 * i + 1], clip.samples[i]);
    }
}

TEST(AudioConvert, AnotherRateKeepsTheClipsLength) {
    const auto bytes = AudioConvert::ToDevice(Ramp(44100), {48000, AUDIO_S16SYS, 2});
    // A second of output is 48000 frames of 4 bytes, 192000 in all; the tolerance of 0.01 allows
    // 480 frames either way.
    const double seconds = double(bytes.size()) / (48000.0 * 4);
    EXPECT_NEAR(seconds, 1.0, 0.01);
    EXPECT_EQ(bytes.size() % 4, 0u);
}

TEST(AudioConvert, FloatOutputKeepsTheLevel) {
    const rt::AudioClip clip = Ramp(500);
    const auto bytes = AudioConvert::ToDevice(clip, {44100, AUDIO_F32SYS, 1});
    ASSERT_EQ(bytes.size(), 500u * 4);
    std::vector<float> out(500);
    std::memcpy(out.data(), bytes.data(), bytes.size());
    for (std::size_t i = 0; i < 500; i += 50) EXPECT_NEAR(out[i], clip.samples[i] / 32768.f, 1e-3f);
}

TEST(AudioConvert, NothingToConvertGivesNothing) {
    EXPECT_TRUE(AudioConvert::ToDevice(rt::AudioClip{}, {}).empty());
    rt::AudioClip broken = Ramp(10);
    broken.sampleRate = 0;
    EXPECT_TRUE(AudioConvert::ToDevice(broken, {}).empty());
}

TEST(SdlAudio, PlaysStopsAndLoopsOnTheDummyDevice) {
    // Set before the player is built, so that opening the device finds the driver already chosen.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    SdlAudio audio;
    ASSERT_TRUE(audio.IsOpen());
    const auto music = audio.CreateSource();
    const auto effect = audio.CreateSource();
    EXPECT_NE(music, effect);
    auto clip = std::make_shared<const rt::AudioClip>(Ramp(44100));
    audio.Play(music, clip, true, 0.5f);
    EXPECT_TRUE(audio.IsPlaying(music));
    EXPECT_FALSE(audio.IsPlaying(effect));
    audio.Play(effect, clip, false, 1.f);  // one clip on two sources shares one chunk
    EXPECT_TRUE(audio.IsPlaying(effect));
    audio.SetVolume(music, 0.f);
    EXPECT_TRUE(audio.IsPlaying(music));  // silent, still running
    audio.Stop(music);
    EXPECT_FALSE(audio.IsPlaying(music));
    // Unknown sources and empty clips are ignored.
    audio.Play(99, clip, false, 1.f);
    // The effect source was playing until here, so an empty clip must leave it stopped, not let
    // the old clip run on.
    audio.Play(effect, std::make_shared<const rt::AudioClip>(), false, 1.f);
    EXPECT_FALSE(audio.IsPlaying(99));
    EXPECT_FALSE(audio.IsPlaying(effect));
}

}  // namespace
