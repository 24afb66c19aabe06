/*
 * Plays a clip through the audio service of a runtime built on the test services and checks that
 * the time passed to Step ends it.
 */
#include <gtest/gtest.h>

#include "runtime/Runtime.h"
#include "runtime/services/ServiceFactory.h"

namespace {

TEST(TestServicesAudio, AnEffectEndsWithEngineTime) {
    rt::Runtime runtime{rt::MakeTestServices()};
    rt::IAudio& audio = *runtime.Audio();
    auto clip = std::make_shared<rt::AudioClip>(rt::AudioClip{"hop", 1000, std::vector<std::int16_t>(250)});
    const rt::AudioSourceId source = audio.CreateSource();
    audio.Play(source, clip, false, 1.f);
    for (int i = 0; i < 14; ++i) runtime.Step(1.f / 60);  // 0.233 s
    EXPECT_TRUE(audio.IsPlaying(source));
    runtime.Step(1.f / 60);  // 0.25 s: the clip's length
    // Spare step, since fifteen rounded floats may sum to just under 0.25.
    runtime.Step(1.f / 60);
    EXPECT_FALSE(audio.IsPlaying(source));
}

}  // namespace
