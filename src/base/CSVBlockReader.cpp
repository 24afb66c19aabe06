/*
 * Turns text into a table of cleaned strings, replacing the previous table on each load. The open
 * functions differ in how they decode the bytes and whether an empty line ends the text; they all
 * meet in Load, which splits with CSVProcessor and cleans each field with CleanBlock.
 */
#include "base/CSVBlockReader.h"

#include <fstream>
#include <iterator>
#include <system_error>

#include "base/CSVProcessor.h"
#include "base/StringHelpers.h"

namespace {
const std::string kEmpty;
}

// The outer quotes go before the spaces, so spaces just inside them are trimmed as well: `" 5"" "`
// becomes ` 5"" `, then `5""`, then `5"`.
std::string CSVBlockReader::CleanBlock(std::string_view raw) {
    if (!raw.empty() && raw.front() == '"') raw.remove_prefix(1);
    if (!raw.empty() && raw.back() == '"') raw.remove_suffix(1);
    while (!raw.empty() && raw.front() == ' ') raw.remove_prefix(1);
    while (!raw.empty() && raw.back() == ' ') raw.remove_suffix(1);
    std::string text;
    text.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size(); ++i) {
        text += raw[i];
        if (raw[i] == '"' && i + 1 < raw.size() && raw[i + 1] == '"') ++i;
    }
    return text;
}

void CSVBlockReader::Load(std::string_view text, bool stopAtEmptyLine) {
    m_lines.clear();
    for (auto line : CSVProcessor::SplitLines(text, stopAtEmptyLine)) {
        auto& blocks = m_lines.emplace_back();
        // CleanBlock copies the characters, so the table does not depend on `text`, which the
        // callers pass as a temporary. An empty line keeps its place with 0 blocks.
        for (auto raw : CSVProcessor::ParseLineRaw(line)) blocks.push_back(CleanBlock(raw));
    }
}

bool CSVBlockReader::OpenFile(const std::filesystem::path& filePath) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(filePath, ec)) return false;
    std::ifstream in(filePath, std::ios::binary);
    if (!in) return false;
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return false;
    Load(StringHelpers::DecodeText(bytes), false);
    return true;
}

void CSVBlockReader::OpenBytes(std::span<const std::uint8_t> bytes, bool stopAtEmptyLine) {
    Load(StringHelpers::DecodeText(bytes), stopAtEmptyLine);
}

void CSVBlockReader::OpenBytesUtf8(std::span<const std::uint8_t> bytes) {
    Load(StringHelpers::DecodeUtf8(bytes), false);
}

int CSVBlockReader::BlockCount(int line) const {
    if (line < 0 || line >= LineCount()) return 0;
    return static_cast<int>(m_lines[static_cast<std::size_t>(line)].size());
}

const std::string& CSVBlockReader::GetBlock(int line, int index) const {
    // BlockCount gives 0 for a line out of range, so this one test covers both positions.
    if (index < 0 || index >= BlockCount(line)) return kEmpty;
    return m_lines[static_cast<std::size_t>(line)][static_cast<std::size_t>(index)];
}
