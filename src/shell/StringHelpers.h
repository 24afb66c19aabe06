#pragma once
// Text to UTF-8 bytes, without a byte-order mark.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct StringHelpers {
    // Texts are UTF-8 already; a leading byte-order mark is dropped.
    static std::vector<std::uint8_t> StringToUTF8ByteArray(std::string_view text);
    // UTF-16 (the wire's text encoding) to UTF-8; an unpaired surrogate becomes U+FFFD.
    static std::vector<std::uint8_t> StringToUTF8ByteArray(std::u16string_view text);
};
