/*
 * Checks how a SoundManager drives the audio service: music tracks loop and can be muted, while
 * effects play once and obey a switch. The fixture registers the component on a tagged object, and
 * the tests reach it through SoundManager::Get() and read the outcome from the silent audio
 * double. That double records plays, clips and volumes per source, so no sound device is needed.
 * The last test removes the audio service and expects the calls to be harmless.
 */
#include "shell/SoundManager.h"

#include <gtest/gtest.h>

#include "runtime/Runtime.h"
#include "runtime/services/ServiceFactory.h"
#include "runtime/services/SilentAudio.h"

namespace {

// The doubles come before the runtime because the constructor passes their address on while
// building it. The audio pointer is a borrowed shortcut into them.
class SoundManagerTest : public testing::Test {
protected:
    SoundManagerTest() : runtime(rt::MakeTestServices(&doubles)) {
        rt::GameObject* object = runtime.CreateObject("Sound");
        object->SetTag("Sound");
        runtime.DontDestroyOnLoad(object);
        object->AddComponent<SoundManager>();
        audio = doubles.audio;
    }

    rt::TestServiceDoubles doubles;
    rt::Runtime runtime;
    rt::SilentAudio* audio = nullptr;
};

TEST_F(SoundManagerTest, IsFoundByItsTagWithASourcePerTrackAndEffect) {
    SoundManager* sound = SoundManager::Get();
    ASSERT_NE(sound, nullptr);
    // The sources exist as soon as the component is added, before anything has been played.
    EXPECT_EQ(audio->SourceCount(), std::size_t(BGM_TYPE::__MAX__) + std::size_t(EFFECTSOUND_TYPE::__MAX__));
    EXPECT_NE(sound->BgmSource(BGM_TYPE::LOBBY), sound->BgmSource(BGM_TYPE::INGAME));
    // Zero is the handle that stands for no source. The end marker of either enum gets it instead
    // of an access past the last source.
    EXPECT_EQ(sound->BgmSource(BGM_TYPE::__MAX__), 0);
    EXPECT_EQ(sound->EffectSource(EFFECTSOUND_TYPE::__MAX__), 0);
}

TEST_F(SoundManagerTest, MusicLoopsAndRestartsWhenPlayedAgain) {
    SoundManager* sound = SoundManager::Get();
    sound->PlayBGM(BGM_TYPE::LOBBY);
    const auto lobby = sound->BgmSource(BGM_TYPE::LOBBY);
    EXPECT_TRUE(audio->IsPlaying(lobby));
    EXPECT_TRUE(audio->IsLooping(lobby));
    EXPECT_EQ(audio->Clip(lobby)->name, "LOBBY");
    sound->PlayBGM(BGM_TYPE::LOBBY);
    // The track was already playing, yet the second call counts as a play of its own: it restarts
    // the music and is not ignored.
    EXPECT_EQ(audio->PlayCount(), 2u);
    sound->StopBGM(BGM_TYPE::LOBBY);
    EXPECT_FALSE(audio->IsPlaying(lobby));
    EXPECT_FALSE(audio->IsPlaying(sound->BgmSource(BGM_TYPE::INGAME)));
}

TEST_F(SoundManagerTest, MuteSilencesBothTracksAndALaterTrackStartsSilent) {
    SoundManager* sound = SoundManager::Get();
    sound->PlayBGM(BGM_TYPE::INGAME);
    // Muting works through the volume and does not stop the sources. It covers the lobby track
    // too, although that has not been started yet.
    sound->m_bgmMute(true);
    EXPECT_TRUE(sound->m_bgmMute());
    EXPECT_EQ(audio->Volume(sound->BgmSource(BGM_TYPE::INGAME)), 0.f);
    EXPECT_EQ(audio->Volume(sound->BgmSource(BGM_TYPE::LOBBY)), 0.f);
    // Muted music keeps running.
    EXPECT_TRUE(audio->IsPlaying(sound->BgmSource(BGM_TYPE::INGAME)));
    sound->PlayBGM(BGM_TYPE::LOBBY);
    EXPECT_TRUE(audio->IsPlaying(sound->BgmSource(BGM_TYPE::LOBBY)));
    // The mute outlasts the change of track: starting a track does not bring its volume back.
    EXPECT_EQ(audio->Volume(sound->BgmSource(BGM_TYPE::LOBBY)), 0.f);
    sound->m_bgmMute(false);
    EXPECT_GT(audio->Volume(sound->BgmSource(BGM_TYPE::LOBBY)), 0.f);
    EXPECT_GT(audio->Volume(sound->BgmSource(BGM_TYPE::INGAME)), 0.f);
}

TEST_F(SoundManagerTest, AnEffectPlaysItsOwnClipOnceAndRestartsOnASecondCall) {
    SoundManager* sound = SoundManager::Get();
    const auto dice = sound->EffectSource(EFFECTSOUND_TYPE::DICE);
    sound->PlayEffectSound(EFFECTSOUND_TYPE::DICE);
    EXPECT_TRUE(audio->IsPlaying(dice));
    EXPECT_FALSE(audio->IsLooping(dice));
    EXPECT_EQ(audio->Clip(dice)->name, "DICE");
    runtime.Step(0.1f);
    audio->Tick(0.1);
    sound->PlayEffectSound(EFFECTSOUND_TYPE::DICE);
    EXPECT_EQ(audio->PlayCount(), 2u);
    EXPECT_TRUE(audio->IsPlaying(dice));
    sound->PlayEffectSound(EFFECTSOUND_TYPE::MOVE_OTHERPLAYER_04);
    EXPECT_EQ(audio->Clip(sound->EffectSource(EFFECTSOUND_TYPE::MOVE_OTHERPLAYER_04))->name,
              "MOVE_OTHERPLAYER_04");
}

TEST_F(SoundManagerTest, EffectsSwitchedOffPlayNothingButDoNotCutOnePlaying) {
    SoundManager* sound = SoundManager::Get();
    bool effectsOn = true;
    // The switch is a function that is asked when an effect is requested, so changing the local
    // variable takes effect at once. It is captured by reference and must outlive the calls that
    // ask it.
    sound->SetEffectSwitch([&effectsOn] { return effectsOn; });
    sound->PlayEffectSound(EFFECTSOUND_TYPE::CONGRATULATION);
    effectsOn = false;
    sound->PlayEffectSound(EFFECTSOUND_TYPE::DICE);
    sound->PlayEffectSound(EFFECTSOUND_TYPE::CONGRATULATION);
    // Neither call made while the switch was off is counted, not even the one for the effect that
    // is still running and would otherwise restart.
    EXPECT_EQ(audio->PlayCount(), 1u);
    EXPECT_FALSE(audio->IsPlaying(sound->EffectSource(EFFECTSOUND_TYPE::DICE)));
    EXPECT_TRUE(audio->IsPlaying(sound->EffectSource(EFFECTSOUND_TYPE::CONGRATULATION)));
}

TEST(SoundManagerWithoutAudio, AcceptsEveryCallAndPlaysNothing) {
    rt::Services services = rt::MakeTestServices();
    // The service has to go before the set is moved into the runtime.
    services.audio.reset();
    rt::Runtime runtime(std::move(services));
    rt::GameObject* object = runtime.CreateObject("Sound");
    object->SetTag("Sound");
    SoundManager* sound = object->AddComponent<SoundManager>();
    sound->PlayBGM(BGM_TYPE::LOBBY);
    sound->m_bgmMute(true);
    sound->PlayEffectSound(EFFECTSOUND_TYPE::UI_CLICK);
    sound->StopBGM(BGM_TYPE::LOBBY);
    // With no audio service there is no source to hand out, so a valid track gets the zero handle
    // as well.
    EXPECT_EQ(sound->BgmSource(BGM_TYPE::LOBBY), 0);
}

}  // namespace
