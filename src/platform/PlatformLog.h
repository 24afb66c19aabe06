#pragma once
// The adapters' log channel, and the short form in which an id or token of a kit may appear in
// a log line: never in the clear.
#include <string>
#include <string_view>

#include "base/Log.h"

namespace platform {

inline constexpr base::LogChannel PLATFORM{"PLATFORM"};

// Eight hex digits of a hash of the text ("-" for the empty text): lines about one user can be
// told apart without the id itself being written.
std::string ShortHash(std::string_view secret);

}  // namespace platform
