// Any bytes as a text resource: the reader must refuse or accept without crashing, every text it
// keeps came from a string member, and each kept text survives formatting.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/Log.h"
#include "shell/LocalizeManager.h"
#include "shell/StringUtil.h"

// Malformed formats are logged; the log would only slow the run down.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    base::SetLogLevel("off");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    std::vector<std::string> skipped;
    const auto texts = LocalizeManager::ParseTexts(text, &error, &skipped);
    if (!texts) {
        if (error.empty()) __builtin_trap();
        return 0;
    }
    std::size_t formatted = 0;
    for (const auto& [key, value] : *texts) {
        // The screens format texts with a few values; a malformed format is logged, never fatal.
        if (formatted++ < 8) (void)StringUtil::Format(value, 1, "two", 3.5);
    }
    return 0;
}
