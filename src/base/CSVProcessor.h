#pragma once
// Reads and writes the game's comma-separated dialect: one record per physical line (a line
// break inside quotes still ends it), double quotes that only protect commas, a header whose
// names are the lookup keys, and reading that stops at the first empty line.
//
// Missing input (no file, no resource, unreadable file) reads as std::nullopt; failed writes
// return false. Both log what went wrong; nothing throws.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/ByteSource.h"
#include "base/CSVFile.h"

class CSVProcessor {
public:
    static constexpr char DQM = '"';
    static constexpr std::string_view FORMATTED_DQM = "\"\"";
    static constexpr char COMMA = ',';
    static constexpr std::string_view WRAPPED_TEXT_TEMPLATE = "\"{0}\"";

    static std::optional<CSVFile> ReadFile(const std::filesystem::path& filePath);
    // A packaged text resource by path ("Table/Table_Define").
    template <base::ByteSource Resources>
    static std::optional<CSVFile> ReadFile(const Resources& resources, std::string_view resourcePath) {
        auto bytes = resources.LoadBytes(resourcePath);
        if (!bytes) return std::nullopt;
        return ReadBytes(*bytes);
    }
    // The entry the game tables use. An empty array reads as a file without lines.
    static CSVFile ReadBytes(std::span<const std::uint8_t> bytes);
    static CSVFile ReadBytes(std::span<const std::byte> bytes);
    // Already decoded text.
    static CSVFile ReadText(std::string_view text);

    // UTF-8 with a byte-order mark, one line per record, each cut or padded with empty fields to
    // the header's field count; a line of one empty field is written as "\"\"" so that it does
    // not end the file. A field holding a line break cannot be written: false, nothing written.
    // An existing file is replaced only when isOverwrite; the new file takes its place in one
    // step, so a failed write leaves the old one whole.
    static bool WriteFile(const std::filesystem::path& filePath, const CSVFile* file, bool isOverwrite);

    // One line's text: fields joined by commas; a field holding a quote is wrapped in quotes with
    // its quotes doubled, one holding a comma is wrapped in quotes.
    static std::string GetFormattedLineText(std::span<const std::string> fields);

    // Splits a text at line feed, carriage return or both; with stopAtEmptyLine the first empty
    // line and all after it are dropped.
    static std::vector<std::string_view> SplitLines(std::string_view text, bool stopAtEmptyLine);
    // The raw characters of each field of a line (quotes not yet removed).
    static std::vector<std::string_view> ParseLineRaw(std::string_view line);
    // One raw field to its text: outer quotes, then white space at both ends (ASCII and Unicode
    // spaces), then doubled quotes.
    static std::string GetFieldTextFromCSV(std::string_view raw);
    static std::vector<std::string> ParseLine(std::string_view line);
};
