#pragma once
// Which addresses the game may hand to the desktop's opener: web pages and mail only. Anything
// else (file:, javascript:, a custom handler) could start a program of the attacker's choosing.
#include <string_view>

namespace rt {

struct OpenableUrl {
    static bool IsAllowed(std::string_view url);
};

}  // namespace rt
