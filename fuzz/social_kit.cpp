// Any bytes as a social-network kit file and as the build's platform configuration: each is
// refused with an error or read without crashing, and a kit that is read has a user with an id.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "base/Log.h"
#include "platform/FileSocialKit.h"
#include "platform/PlatformConfig.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    base::SetLogLevel("off");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto kit = platform::FileSocialKit::FromText(text);
    if (auto* error = std::get_if<std::string>(&kit)) {
        if (error->empty()) __builtin_trap();
    } else if (std::get<platform::FileSocialKit>(kit).user.id.empty()) {
        __builtin_trap();
    }
    PlatformConfig config;
    if (auto error = PlatformConfig::Parse(text, config); error && error->empty()) __builtin_trap();
    return 0;
}
