#pragma once
// Ready-made sets of platform services: the desktop's real ones and an all-in-memory set of test
// doubles.
#include <filesystem>

#include "runtime/Services.h"

namespace rt {

class MemoryPreferences;
class FakeHttpClient;
class MemoryResources;
class SequenceRandom;
class FakeDevice;
class SilentAudio;
class MemoryClipboard;

// The doubles inside a test set, for scripting and reading them; owned by the Services.
struct TestServiceDoubles {
    MemoryPreferences* preferences = nullptr;
    MemoryPreferences* securePreferences = nullptr;
    FakeHttpClient* http = nullptr;
    MemoryResources* resources = nullptr;
    SequenceRandom* random = nullptr;
    FakeDevice* device = nullptr;
    SilentAudio* audio = nullptr;
    MemoryClipboard* clipboard = nullptr;
};

// The desktop's services with their data in `dataDir` (see DataDirectory()): the plain store
// "preferences.db", the encrypted store "secure.db" with its key "secure.key", the device
// identifier; curl, the packaged assets, a seeded random generator, xdg-open. Audio is silent and
// there is no renderer nor clipboard: the window puts them in.
Services MakeDesktopServices(const std::filesystem::path& dataDir);

// Every service a double, nothing on disk, no renderer. The resources are empty: a test that
// needs the packaged tables can put a FileResources in their place. The random double hands out
// the given list (none: each Range gives its minimum).
Services MakeTestServices(TestServiceDoubles* doubles = nullptr);

}  // namespace rt
