// The start-up of a windowed match: its persistent objects and the stored options they apply.
#include <optional>

#include <gtest/gtest.h>

#include "app/WindowedMatch.h"
#include "runtime/services/FileResources.h"
#include "runtime/services/MemoryPreferences.h"
#include "runtime/services/SilentAudio.h"
#include "shell/ConfigManager.h"
#include "shell/OptionManager.h"
#include "shell/SoundManager.h"

namespace {

struct StoredSwitches {
    const char* name;
    std::optional<int> music, effects;  // nullopt: nothing stored
    bool wantMusic, wantEffects;
};

class WindowedStart : public testing::TestWithParam<StoredSwitches> {
protected:
    // Declared before the runtime so that it is destroyed after it; the test still reads the
    // preferences and audio through it once the services have moved away.
    rt::TestServiceDoubles doubles;
    std::unique_ptr<rt::Runtime> runtime;
};

TEST_P(WindowedStart, ReadsTheStoredSoundOptionsAndPlaysEffectsOnlyWhenOn) {
    rt::Services services = rt::MakeTestServices(&doubles);
    services.resources = std::make_unique<rt::FileResources>();
    // The condition asks whether a value is given, not whether it is nonzero, so a 0 is stored
    // too. Both options have to be stored before PrepareWindowedMatch, whose start-up applies
    // them.
    if (GetParam().music) services.securePreferences->SetInt("BGMSound_Option", *GetParam().music);
    if (GetParam().effects) services.securePreferences->SetInt("EffectSound_Option", *GetParam().effects);
    runtime = std::make_unique<rt::Runtime>(std::move(services));
    PrepareWindowedMatch(*runtime, WindowedMatchOptions{});

    ASSERT_NE(ConfigManager::Get(), nullptr);
    EXPECT_TRUE(ConfigManager::Get()->mLocalData.has_value());
    ASSERT_NE(OptionManager::Get(), nullptr);
    EXPECT_EQ(OptionManager::Get()->BGMSound, GetParam().wantMusic);
    EXPECT_EQ(OptionManager::Get()->EffectSound, GetParam().wantEffects);
    // The default of -1 tells a missing key from a stored 0. Start-up must therefore leave a plain
    // 1 or 0 behind: 1 on a first start, when nothing was stored, and 0 where the odd value 2 was.
    EXPECT_EQ(doubles.securePreferences->GetInt("EffectSound_Option", -1), GetParam().wantEffects ? 1 : 0);

    SoundManager* sound = SoundManager::Get();
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->m_bgmMute(), !GetParam().wantMusic);
    // Only the difference counts, so anything played during start-up does not disturb the check.
    const std::size_t before = doubles.audio->PlayCount();
    sound->PlayEffectSound(EFFECTSOUND_TYPE::DICE);
    EXPECT_EQ(doubles.audio->PlayCount() - before, GetParam().wantEffects ? 1u : 0u);
}

// Only a stored 1 means on; a missing value counts as on as well, while 0 and 2 both count as off.
INSTANTIATE_TEST_SUITE_P(Options, WindowedStart,
                         testing::Values(StoredSwitches{"FirstStart", std::nullopt, std::nullopt, true, true},
                                         StoredSwitches{"EffectsOff", 1, 0, true, false},
                                         StoredSwitches{"MusicOff", 0, 1, false, true},
                                         StoredSwitches{"OddValueIsOff", 2, 2, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
