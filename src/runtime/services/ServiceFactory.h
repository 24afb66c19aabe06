#pragma once
// Ready-made sets of platform services: the desktop's real ones and an all-in-memory set of test
// doubles.
#include "runtime/Services.h"

namespace rt {

class MemoryPreferences;
class FakeHttpClient;
class MemoryResources;
class SequenceRandom;
class FakeDevice;
class SilentAudio;

// The doubles inside a test set, for scripting and reading them; owned by the Services.
struct TestServiceDoubles {
    MemoryPreferences* preferences = nullptr;
    MemoryPreferences* securePreferences = nullptr;
    FakeHttpClient* http = nullptr;
    MemoryResources* resources = nullptr;
    SequenceRandom* random = nullptr;
    FakeDevice* device = nullptr;
    SilentAudio* audio = nullptr;
};

// Every service a double, nothing on disk, no renderer. The resources are empty: a test that
// needs the packaged tables can put a FileResources in their place. The random double hands out
// the given list (none: each Range gives its minimum).
Services MakeTestServices(TestServiceDoubles* doubles = nullptr);

}  // namespace rt
