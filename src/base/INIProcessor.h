#pragma once
// Reads and writes INI text: "[Section]" lines (the first bracketed run anywhere on a line) and
// "key=value" lines, spaces removed from keys and values; no comment syntax. Missing input reads
// as std::nullopt; failed writes return false; nothing throws.
#include <filesystem>
#include <optional>
#include <string_view>

#include "base/ByteSource.h"
#include "base/INIFile.h"
#include "base/StringHelpers.h"

class INIProcessor {
public:
    static constexpr std::string_view SectionPattern = R"((?<=\[)(?<SectionName>[^\]]+)(?=\]))";
    static constexpr std::string_view KeyValuePattern = R"((?<Key>[^=]+)=(?<Value>.+))";

    static std::optional<INIFile> ReadFile(const std::filesystem::path& filePath);
    template <base::ByteSource Resources>
    static std::optional<INIFile> ReadFile(const Resources& resources, std::string_view resourcePath) {
        auto bytes = resources.LoadBytes(resourcePath);
        if (!bytes) return std::nullopt;
        return ReadText(StringHelpers::DecodeText(*bytes));
    }
    // Already decoded text, every line.
    static INIFile ReadText(std::string_view text);

    // UTF-8 without a byte-order mark: "[name]", then "key=value" lines, then an empty line, per
    // section. False for a missing file or one without sections, for a name, key or value that
    // holds a line break, and when a file exists at the path unless isOverwrite. The new file
    // replaces the old one in one step.
    static bool WriteFile(const std::filesystem::path& filePath, const INIFile* file, bool isOverwrite);
};
