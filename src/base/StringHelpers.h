#pragma once
// Text to UTF-8 bytes, without a byte-order mark.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct StringHelpers {
    // Texts are UTF-8 already; a leading byte-order mark is dropped.
    static std::vector<std::uint8_t> StringToUTF8ByteArray(std::string_view text);
    // UTF-16 (the wire's text encoding) to UTF-8; an unpaired surrogate becomes U+FFFD.
    static std::vector<std::uint8_t> StringToUTF8ByteArray(std::u16string_view text);

    // Bytes of a text file to UTF-8 text: UTF-8 unless a byte-order mark says UTF-16 or UTF-32
    // (either byte order); the mark is dropped and bytes that do not decode become U+FFFD.
    static std::string DecodeText(std::span<const std::uint8_t> bytes);
    // The same, but always UTF-8 (a UTF-8 byte-order mark is still dropped).
    static std::string DecodeUtf8(std::span<const std::uint8_t> bytes);
    // Appends one code point as UTF-8.
    static void AppendUtf8(std::string& out, std::uint32_t codePoint);

    // Writes the bytes through a temporary file beside the target that then takes its place, so
    // a failed or interrupted write leaves the old file whole (mode 0644). Logs and returns false
    // on failure.
    static bool WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes);
};
