#pragma once
// Anything that hands out a packaged resource's bytes by path (the client's resources, a folder
// the server reads its content from): the text formats read from it without knowing which.
#include <concepts>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace base {

template <class T>
concept ByteSource = requires(const T& source, std::string_view path) {
    { source.LoadBytes(path) } -> std::convertible_to<std::optional<std::vector<std::uint8_t>>>;
};

}  // namespace base
