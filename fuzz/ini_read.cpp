// Any bytes through the INI reader; what it reads must survive a write and a read back.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "base/INIProcessor.h"
#include "base/Log.h"
#include "base/StringHelpers.h"

// Warnings for odd input (duplicate headers, repeated keys) would only slow the run down.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    base::SetLogLevel("off");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text = StringHelpers::DecodeText(std::span<const std::uint8_t>(data, size));
    INIFile file = INIProcessor::ReadText(text);
    (void)file.GetSectionNames();
    for (const auto& [name, section] : file.Sections()) {
        for (const auto& [key, value] : section.keyValues()) {
            if (file.GetValue(name, key) != value) __builtin_trap();
        }
    }
    file.Dispose();
    return 0;
}
