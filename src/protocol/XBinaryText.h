#pragma once
// The wire's text is UTF-16 little-endian; the program's text is UTF-8. Both conversions replace
// what they cannot convert (bad UTF-8, lone surrogates, a dangling odd byte) with U+FFFD rather
// than fail, so a peer's odd text never drops a whole message.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class XBinaryText {
public:
    // Appends the UTF-16LE bytes of a UTF-8 text.
    static void AppendUtf16LE(std::string_view utf8, std::vector<std::uint8_t>& out);
    // Number of UTF-16LE bytes AppendUtf16LE would append.
    static std::size_t Utf16ByteCount(std::string_view utf8);
    // Writes the UTF-16LE bytes into `out`, which holds exactly Utf16ByteCount(utf8) bytes.
    static void EncodeUtf16LE(std::string_view utf8, std::uint8_t* out);
    static std::string DecodeUtf16LE(std::span<const std::uint8_t> bytes);
};
