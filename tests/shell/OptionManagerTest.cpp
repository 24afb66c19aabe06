#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "runtime/Runtime.h"
#include "runtime/services/EncryptedPreferences.h"
#include "runtime/services/MemoryPreferences.h"
#include "runtime/services/ServiceFactory.h"
#include "runtime/services/SilentAudio.h"
#include "shell/OptionManager.h"
#include "shell/SW_TAG.h"
#include "shell/SoundManager.h"

namespace {

// The doubles must be declared before the runtime. Members are built in declaration order, and the
// constructor hands the address of the doubles to MakeTestServices(), which fills in the pointers
// the tests use later.
class OptionManagerTest : public testing::Test {
protected:
    OptionManagerTest() : runtime(rt::MakeTestServices(&doubles)) {}

    void SetUp() override {
        rt::GameObject* sound = runtime.CreateObject("Sound");
        sound->SetTag(std::string(SW_TAG::SOUND));
        m_sound = sound->AddComponent<SoundManager>();
        // Initialize() is left out here on purpose: the tests differ in what the store holds
        // before it runs.
        rt::GameObject* manager = runtime.CreateObject("Manager");
        manager->SetTag(std::string(SW_TAG::MANAGER));
        options = manager->AddComponent<OptionManager>();
    }

    // This is a reference to the live contents of the double, so a call after a write sees that
    // write.
    const std::map<std::string, std::string, std::less<>>& Stored() const {
        return doubles.securePreferences->Values();
    }
    // A missing key comes back as nullopt and not as an empty text, so comparing with "1" or "0"
    // also fails when nothing was written.
    std::optional<std::string> StoredValue(std::string_view key) const {
        const auto it = Stored().find(key);
        return it == Stored().end() ? std::nullopt : std::optional<std::string>(it->second);
    }

    rt::TestServiceDoubles doubles;
    rt::Runtime runtime;
    OptionManager* options = nullptr;
    SoundManager* m_sound = nullptr;
};

TEST_F(OptionManagerTest, IsFoundOnTheManagerObject) {
    EXPECT_EQ(OptionManager::Get(), options);
}

TEST_F(OptionManagerTest, OnFirstStartBothSwitchesAreOnAndWrittenBack) {
    EXPECT_FALSE(options->BGMSound);  // not read yet
    EXPECT_FALSE(options->EffectSound);
    // The music is muted beforehand so that the last check proves Initialize() lifted the mute,
    // and not merely that the player began unmuted.
    m_sound->m_bgmMute(true);
    options->Initialize();
    EXPECT_TRUE(options->BGMSound);
    EXPECT_TRUE(options->EffectSound);
    EXPECT_EQ(StoredValue("BGMSound_Option"), "1");
    EXPECT_EQ(StoredValue("EffectSound_Option"), "1");
    EXPECT_FALSE(m_sound->m_bgmMute());
}

TEST_F(OptionManagerTest, InitializeAppliesAStoredMusicOffToThePlayer) {
    // The number 0 written here is the same stored form that the switch uses, as the text "0" read
    // back below shows.
    doubles.securePreferences->SetInt("BGMSound_Option", 0);
    options->Initialize();
    EXPECT_FALSE(options->BGMSound);
    EXPECT_TRUE(m_sound->m_bgmMute());
    EXPECT_EQ(StoredValue("BGMSound_Option"), "0");
}

struct StoredSwitchCase {
    const char* name;
    std::optional<std::string> stored;  // nullopt: the key is missing
    bool on;
};

// Combines the fixture with a parameter, so each case starts from a new runtime and an empty
// store.
class OptionStoredSwitch : public OptionManagerTest, public testing::WithParamInterface<StoredSwitchCase> {};

TEST_P(OptionStoredSwitch, ReadsOnOnlyForAMissingKeyOrExactlyOne) {
    if (GetParam().stored) {
        doubles.securePreferences->SetString("BGMSound_Option", *GetParam().stored);
        doubles.securePreferences->SetString("EffectSound_Option", *GetParam().stored);
    }
    // Initialize() is not called: the getter reads the store itself and also refreshes the public
    // field. The fields start as false, so the cases that expect true show that the getter really
    // set them.
    EXPECT_EQ(options->GetBGMSoundOption(), GetParam().on);
    EXPECT_EQ(options->BGMSound, GetParam().on);
    EXPECT_EQ(options->GetEffectSoundOption(), GetParam().on);
    EXPECT_EQ(options->EffectSound, GetParam().on);
}

// The case names become part of the test names, where GoogleTest accepts letters and digits but no
// minus sign, hence "MinusOne" for "-1".
INSTANTIATE_TEST_SUITE_P(
    OptionSwitches, OptionStoredSwitch,
    testing::Values(StoredSwitchCase{"Missing", std::nullopt, true}, StoredSwitchCase{"One", "1", true},
                    StoredSwitchCase{"Zero", "0", false}, StoredSwitchCase{"Two", "2", false},
                    StoredSwitchCase{"MinusOne", "-1", false}, StoredSwitchCase{"NotANumber", "on", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(OptionManagerTest, TurningMusicOffStoresZeroAndMutesAtOnce) {
    options->Initialize();
    options->SetBGMSoundOption(false);
    EXPECT_EQ(StoredValue("BGMSound_Option"), "0");
    EXPECT_FALSE(options->BGMSound);
    EXPECT_TRUE(m_sound->m_bgmMute());
    options->SetBGMSoundOption(true);
    EXPECT_EQ(StoredValue("BGMSound_Option"), "1");
    EXPECT_FALSE(m_sound->m_bgmMute());
}

TEST_F(OptionManagerTest, EffectsOffStopsNewEffectsButNotTheMusicSwitch) {
    options->Initialize();
    m_sound->PlayEffectSound(EFFECTSOUND_TYPE::DICE);
    // The count is kept as a baseline instead of a fixed number. If it is 1 here, it must still be
    // 1 after the effect refused below, and 2 after the one that is let through.
    const std::size_t played = doubles.audio->PlayCount();
    EXPECT_GT(played, 0u);

    options->SetEffectSoundOption(false);
    EXPECT_EQ(StoredValue("EffectSound_Option"), "0");
    EXPECT_FALSE(m_sound->m_bgmMute());
    // The effect already playing goes on.
    EXPECT_TRUE(doubles.audio->IsPlaying(m_sound->EffectSource(EFFECTSOUND_TYPE::DICE)));
    m_sound->PlayEffectSound(EFFECTSOUND_TYPE::CATCH_PLAYER);
    EXPECT_EQ(doubles.audio->PlayCount(), played);

    options->SetEffectSoundOption(true);
    m_sound->PlayEffectSound(EFFECTSOUND_TYPE::CATCH_PLAYER);
    // Exactly one more play also shows that the effect refused while the switch was off was
    // dropped and not queued for later.
    EXPECT_EQ(doubles.audio->PlayCount(), played + 1);
}

TEST_F(OptionManagerTest, TheOptionsButtonsTurnTheStoredSwitchOver) {
    options->Initialize();
    // Reads the switch and stores its opposite, as a toggle does. From the default this goes on,
    // off, on.
    options->SetBGMSoundOption(!options->GetBGMSoundOption());
    EXPECT_FALSE(options->GetBGMSoundOption());
    options->SetBGMSoundOption(!options->GetBGMSoundOption());
    EXPECT_TRUE(options->GetBGMSoundOption());
}

TEST_F(OptionManagerTest, LastSignInIdsAreEmptyUntilStored) {
    EXPECT_EQ(options->GetLastLoginGuestID(), "");
    EXPECT_EQ(options->GetLastLoginPCID(), "");
    options->SetLastLoginGuestID("device-7f3a");
    options->SetLastLoginPCID("tester01");
    EXPECT_EQ(options->GetLastLoginGuestID(), "device-7f3a");
    EXPECT_EQ(options->GetLastLoginPCID(), "tester01");
    EXPECT_EQ(StoredValue("LastLoginGuestID"), "device-7f3a");
    EXPECT_EQ(StoredValue("LastLoginPCID"), "tester01");
    // Nothing goes to the plain store.
    EXPECT_TRUE(doubles.preferences->Values().empty());
}

TEST(OptionManagerWithoutStore, ReadsDefaultsAndDoesNotCrash) {
    rt::Services services = rt::MakeTestServices();
    // The store has to be removed before the services are moved into the runtime. This runtime has
    // no Sound object either, so Initialize() must also manage without a player to mute.
    services.securePreferences.reset();
    rt::Runtime runtime(std::move(services));
    auto* options = runtime.CreateObject("Manager")->AddComponent<OptionManager>();
    options->Initialize();
    EXPECT_TRUE(options->BGMSound);
    EXPECT_TRUE(options->EffectSound);
    // The write has nowhere to go, and the getter then returns an empty text and not "x": the id
    // is not kept in the component itself.
    options->SetLastLoginPCID("x");
    EXPECT_EQ(options->GetLastLoginPCID(), "");
}

// --- the real encrypted store, across a restart ---------------------------------------------

class TempFolder {
public:
    // A new folder of its own (create_directory fails on a name that exists), on every system.
    TempFolder() {
        std::random_device random;
        for (int attempt = 0; attempt < 16 && m_path.empty(); ++attempt) {
            auto candidate =
                std::filesystem::temp_directory_path() / ("dorvani-options-" + std::to_string(random()));
            std::error_code ec;
            if (std::filesystem::create_directory(candidate, ec)) m_path = candidate;
        }
    }
    ~TempFolder() {
        std::error_code ec;
        if (!m_path.empty()) std::filesystem::remove_all(m_path, ec);
    }
    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

// Two calls with the same folder give two separate service sets over the same pair of files, which
// is how the test imitates a restart.
rt::Services ServicesOnDisk(const std::filesystem::path& folder) {
    rt::Services services = rt::MakeTestServices();
    services.securePreferences =
        std::make_unique<rt::EncryptedPreferences>(folder / "secure.db", folder / "secure.key");
    return services;
}

TEST(OptionManagerOnDisk, OptionsAndIdsSurviveARestart) {
    // Declared first so that it is destroyed last: the files are removed after the second runtime
    // has gone.
    TempFolder folder;
    ASSERT_FALSE(folder.Path().empty());
    {
        // The inner scope ends this runtime, and with it the first store object, before the second
        // one is built on the same files.
        rt::Runtime runtime(ServicesOnDisk(folder.Path()));
        auto* options = runtime.CreateObject("Manager")->AddComponent<OptionManager>();
        options->Initialize();
        options->SetBGMSoundOption(false);
        options->SetEffectSoundOption(false);
        options->SetLastLoginGuestID("guest-42");
        options->SetLastLoginPCID("pc-id");
    }
    rt::Runtime runtime(ServicesOnDisk(folder.Path()));
    auto* options = runtime.CreateObject("Manager")->AddComponent<OptionManager>();
    options->Initialize();
    // Both switches were stored as off because a missing key reads as on. Lost data would
    // therefore show up here.
    EXPECT_FALSE(options->BGMSound);
    EXPECT_FALSE(options->EffectSound);
    EXPECT_EQ(options->GetLastLoginGuestID(), "guest-42");
    EXPECT_EQ(options->GetLastLoginPCID(), "pc-id");
}

}  // namespace
