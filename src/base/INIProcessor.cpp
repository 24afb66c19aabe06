#include "base/INIProcessor.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "base/CSVProcessor.h"
#include "base/Log.h"
#include "base/StringHelpers.h"

namespace {

// A safety net only: the subjects below are shaped so that matching is linear in the line.
constexpr std::uint32_t kMatchLimit = 10'000'000;

class Pattern {
public:
    explicit Pattern(std::string_view text) {
        int error = 0;
        PCRE2_SIZE offset = 0;
        m_code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), 0, &error, &offset,
                               nullptr);
        if (!m_code) {
            PCRE2_UCHAR message[256];
            pcre2_get_error_message(error, message, sizeof message);
            base::Logger(base::Channels::INFO)
                ->error("INI pattern does not compile at {}: {}", static_cast<std::uint64_t>(offset),
                        reinterpret_cast<const char*>(message));
            return;
        }
        m_context = pcre2_match_context_create(nullptr);
        if (m_context) pcre2_set_match_limit(m_context, kMatchLimit);
    }
    ~Pattern() {
        pcre2_match_context_free(m_context);
        pcre2_code_free(m_code);
    }
    Pattern(const Pattern&) = delete;
    Pattern& operator=(const Pattern&) = delete;

    // The text of the named group of the first match in line, or nothing.
    std::optional<std::string_view> Find(std::string_view line, const char* group,
                                         std::uint32_t options = 0) const {
        if (!m_code) return std::nullopt;
        std::unique_ptr<pcre2_match_data, decltype(&pcre2_match_data_free)> data(
            pcre2_match_data_create_from_pattern(m_code, nullptr), &pcre2_match_data_free);
        if (!data) return std::nullopt;
        const int rc = pcre2_match(m_code, reinterpret_cast<PCRE2_SPTR>(line.data()), line.size(), 0, options,
                                   data.get(), m_context);
        if (rc < 0) {
            if (rc != PCRE2_ERROR_NOMATCH)
                base::Logger(base::Channels::INFO)->warn("INI line skipped: pattern match failed ({})", rc);
            return std::nullopt;
        }
        const int number = pcre2_substring_number_from_name(m_code, reinterpret_cast<PCRE2_SPTR>(group));
        if (number < 0 || number >= rc) return std::nullopt;
        const PCRE2_SIZE* ov = pcre2_get_ovector_pointer(data.get());
        const PCRE2_SIZE start = ov[2 * number], end = ov[2 * number + 1];
        if (start == PCRE2_UNSET || end < start) return std::nullopt;
        return line.substr(start, end - start);
    }

private:
    pcre2_code* m_code = nullptr;
    pcre2_match_context* m_context = nullptr;
};

const Pattern& SectionRegex() {
    static const Pattern pattern(INIProcessor::SectionPattern);
    return pattern;
}

const Pattern& KeyValueRegex() {
    static const Pattern pattern(INIProcessor::KeyValuePattern);
    return pattern;
}

std::string WithoutSpaces(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c != ' ') out += c;
    }
    return out;
}

}  // namespace

INIFile INIProcessor::ReadText(std::string_view text) {
    INIFile file;
    std::string section;
    for (auto line : CSVProcessor::SplitLines(text, false)) {
        // A section name must end before a ']', so the text after the last one cannot take part;
        // leaving it out keeps a long run of '[' from making the search quadratic.
        if (const std::size_t last = line.rfind(']'); last != std::string_view::npos) {
            if (auto name = SectionRegex().Find(line.substr(0, last + 1), "SectionName")) {
                section.assign(*name);
                continue;
            }
        }
        // The key is what stands before the line's first '=', and a line with nothing there is
        // skipped (" = value" has nothing to file the value under). For every other line a match
        // anywhere is a match at the start, so the search is anchored and stays linear.
        const std::size_t eq = line.find('=');
        if (eq == std::string_view::npos) continue;
        std::string key = WithoutSpaces(line.substr(0, eq));
        if (key.empty()) continue;
        if (!KeyValueRegex().Find(line, "Key", PCRE2_ANCHORED)) continue;
        file.SetValue(section, key, WithoutSpaces(line.substr(eq + 1)));
    }
    return file;
}

std::optional<INIFile> INIProcessor::ReadFile(const std::filesystem::path& filePath) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(filePath, ec)) return std::nullopt;
    std::ifstream in(filePath, std::ios::binary);
    if (!in) {
        base::Logger(base::Channels::INFO)->error("Cannot open {}", filePath.string());
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        base::Logger(base::Channels::INFO)->error("Cannot read {}", filePath.string());
        return std::nullopt;
    }
    return ReadText(StringHelpers::DecodeText(bytes));
}

bool INIProcessor::WriteFile(const std::filesystem::path& filePath, const INIFile* file, bool isOverwrite) {
    if (!file || file->SectionCount() == 0) return false;
    std::error_code ec;
    if (std::filesystem::exists(filePath, ec) && !isOverwrite) return false;

    // One entry is one line: a line break in a name, key or value would read back as other
    // sections and keys.
    const auto breaks = [](std::string_view t) { return t.find_first_of("\r\n") != std::string_view::npos; };
    for (const auto& [name, section] : file->Sections()) {
        bool broken = breaks(name);
        for (const auto& [key, value] : section.keyValues()) broken = broken || breaks(key) || breaks(value);
        if (broken) {
            base::Logger(base::Channels::INFO)
                ->error("INI not written to {}: section \"{}\" holds a line break", filePath.string(), name);
            return false;
        }
    }

    std::string text;
    for (const auto& [name, section] : file->Sections()) {
        text += "[" + name + "]";
        text += '\n';
        for (const auto& [key, value] : section.keyValues()) {
            text += key + "=" + value;
            text += '\n';
        }
        text += '\n';
    }

    // The format has no quoting: a value such as "[B]", an empty value, a key holding '=' or a
    // space would read back as something else. Such a file is refused, the old one kept.
    const INIFile back = ReadText(text);
    std::size_t written = 0, readBack = 0;
    for (const auto& [name, section] : back.Sections()) readBack += section.Count();
    for (const auto& [name, section] : file->Sections()) {
        for (const auto& [key, value] : section.keyValues()) {
            ++written;
            if (back.GetValue(name, key) != value) {
                base::Logger(base::Channels::INFO)
                    ->error(
                        "INI not written to {}: key \"{}\" of section \"{}\" would not read back as written",
                        filePath.string(), key.substr(0, 64), name.substr(0, 64));
                return false;
            }
        }
    }
    if (written != readBack) {
        base::Logger(base::Channels::INFO)
            ->error("INI not written to {}: it would read back with other keys", filePath.string());
        return false;
    }

    return StringHelpers::WriteFileAtomic(filePath, text);
}
