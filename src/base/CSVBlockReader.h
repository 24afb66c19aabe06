#pragma once
// A lighter comma-separated reader: lines of fields ("blocks") without a header index, split the
// same way as CSVProcessor. Out-of-range positions read as 0 fields or the empty string.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/ByteSource.h"

class CSVBlockReader {
public:
    // Every line to the end, empty lines included. False when there is no such file.
    bool OpenFile(const std::filesystem::path& filePath);
    // A text resource, up to its first empty line. False when the resource is missing.
    template <base::ByteSource Resources>
    bool OpenResource(const Resources& resources, std::string_view resourcePath) {
        auto bytes = resources.LoadBytes(resourcePath);
        if (!bytes) return false;
        OpenBytes(*bytes, true);
        return true;
    }
    // A text resource read as UTF-8 whatever its byte-order mark says, every line.
    template <base::ByteSource Resources>
    bool OpenResourceUtf8(const Resources& resources, std::string_view resourcePath) {
        auto bytes = resources.LoadBytes(resourcePath);
        if (!bytes) return false;
        OpenBytesUtf8(*bytes);
        return true;
    }

    int LineCount() const { return static_cast<int>(m_lines.size()); }
    int BlockCount(int line) const;
    const std::string& GetBlock(int line, int index) const;

    // The cleaning of one raw block: one leading and one trailing quote, then spaces (only
    // the space character) at both ends, then doubled quotes.
    static std::string CleanBlock(std::string_view raw);

private:
    void OpenBytes(std::span<const std::uint8_t> bytes, bool stopAtEmptyLine);
    void OpenBytesUtf8(std::span<const std::uint8_t> bytes);
    void Load(std::string_view text, bool stopAtEmptyLine);
    std::vector<std::vector<std::string>> m_lines;
};
