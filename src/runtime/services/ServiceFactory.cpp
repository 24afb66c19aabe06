/*
 * Puts concrete service objects into a Services value that owns them and goes to the caller. The
 * desktop set prepares the data folder and then builds what lives in it; the test set notes the
 * addresses of its doubles before giving them away. In both, the silent audio takes its time from
 * whichever runtime is current.
 */
#include "runtime/services/ServiceFactory.h"

#include "runtime/Runtime.h"
#include "runtime/services/CurlHttpClient.h"
#include "runtime/services/DataDirectory.h"
#include "runtime/services/DesktopDevice.h"
#include "runtime/services/EncryptedPreferences.h"
#include "runtime/services/FakeDevice.h"
#include "runtime/services/FakeHttpClient.h"
#include "runtime/services/FileResources.h"
#include "runtime/services/MemoryClipboard.h"
#include "runtime/services/MemoryPreferences.h"
#include "runtime/services/MemoryResources.h"
#include "runtime/services/SequenceRandom.h"
#include "runtime/services/SilentAudio.h"
#include "runtime/services/SqlitePreferences.h"
#include "runtime/services/StdRandom.h"

namespace rt {
namespace {

// Silent clips end with engine time, so a headless run sees its effects stop as they would.
double EngineClock() {
    // Looked up on each call, so the audio can be built while no runtime is current; time then
    // reads 0.
    const Runtime* runtime = Runtime::Current();
    return runtime ? runtime->TimeExact() : 0.0;
}

}  // namespace

Services MakeDesktopServices(const std::filesystem::path& dataDir) {
    // Runs first because the stores and the device below are given this folder.
    MakePrivateDirectories(dataDir);
    Services services;
    services.preferences = std::make_unique<SqlitePreferences>(dataDir / "preferences.db");
    services.securePreferences =
        std::make_unique<EncryptedPreferences>(dataDir / "secure.db", dataDir / "secure.key");
    services.http = std::make_unique<CurlHttpClient>();
    services.resources = std::make_unique<FileResources>();
    services.random = std::make_unique<StdRandom>();
    services.device = std::make_unique<DesktopDevice>(dataDir);
    services.audio = std::make_unique<SilentAudio>(EngineClock);
    return services;
}

Services MakeTestServices(TestServiceDoubles* doubles) {
    auto preferences = std::make_unique<MemoryPreferences>();
    // A second store of its own, so a test can tell secure writes from plain ones.
    auto securePreferences = std::make_unique<MemoryPreferences>();
    auto http = std::make_unique<FakeHttpClient>();
    auto resources = std::make_unique<MemoryResources>();
    auto random = std::make_unique<SequenceRandom>();
    auto device = std::make_unique<FakeDevice>();
    auto audio = std::make_unique<SilentAudio>(EngineClock);
    auto clipboard = std::make_unique<MemoryClipboard>();
    // The addresses must be taken before the moves below, which leave these local pointers null.
    // They stay valid while the Services keeps the doubles, since moving a unique pointer does not
    // move the object it owns.
    if (doubles) {
        *doubles = TestServiceDoubles{preferences.get(), securePreferences.get(),
                                      http.get(),        resources.get(),
                                      random.get(),      device.get(),
                                      audio.get(),       clipboard.get()};
    }
    Services services;
    services.preferences = std::move(preferences);
    services.securePreferences = std::move(securePreferences);
    services.http = std::move(http);
    services.resources = std::move(resources);
    services.random = std::move(random);
    services.device = std::move(device);
    services.audio = std::move(audio);
    services.clipboard = std::move(clipboard);
    return services;
}

}  // namespace rt
