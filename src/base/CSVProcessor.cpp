/*
 * Converts between CSV text and CSVFile. Reading goes from bytes to decoded text, then through
 * SplitLines, ParseLineRaw and GetFieldTextFromCSV into the table, and last registers the header
 * names. Writing builds the complete text in memory with GetFormattedLineText before the file is
 * touched. SplitLines and ParseLineRaw return views into their input, which must stay alive while
 * the views are in use.
 */
#include "base/CSVProcessor.h"

#include <fstream>
#include <iterator>
#include <system_error>

#include "base/Log.h"
#include "base/StringHelpers.h"

namespace {

// White space as the spreadsheet tools that write these files know it: the ASCII controls and
// space, and the Unicode spaces (no-break space, ideographic space, ...), as UTF-8.
constexpr std::string_view kWideSpaces[] = {"\xC2\x85",     "\xC2\xA0",     "\xE1\x9A\x80", "\xE2\x80\x80",
                                            "\xE2\x80\x81", "\xE2\x80\x82", "\xE2\x80\x83", "\xE2\x80\x84",
                                            "\xE2\x80\x85", "\xE2\x80\x86", "\xE2\x80\x87", "\xE2\x80\x88",
                                            "\xE2\x80\x89", "\xE2\x80\x8A", "\xE2\x80\xA8", "\xE2\x80\xA9",
                                            "\xE2\x80\xAF", "\xE2\x81\x9F", "\xE3\x80\x80"};

bool IsAsciiSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// The length of the white space that starts (or, with atEnd, ends) the text; 0 when none.
std::size_t SpaceLength(std::string_view text, bool atEnd) {
    if (text.empty()) return 0;
    if (IsAsciiSpace(atEnd ? text.back() : text.front())) return 1;
    for (std::string_view space : kWideSpaces) {
        // The full byte length is returned, 3 for the ideographic space, so TrimSpace removes
        // whole characters and never leaves part of a UTF-8 sequence behind.
        if (atEnd ? text.ends_with(space) : text.starts_with(space)) return space.size();
    }
    return 0;
}

std::string_view TrimSpace(std::string_view text) {
    while (std::size_t n = SpaceLength(text, false)) text.remove_prefix(n);
    while (std::size_t n = SpaceLength(text, true)) text.remove_suffix(n);
    return text;
}

std::optional<std::vector<std::uint8_t>> ReadAllBytes(const std::filesystem::path& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        base::Logger(base::Channels::INFO)->error("Cannot open {}", path.string());
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Reaching the end of the file does not set bad(), so this catches real read errors only.
    if (in.bad()) {
        base::Logger(base::Channels::INFO)->error("Cannot read {}", path.string());
        return std::nullopt;
    }
    return bytes;
}

}  // namespace

// A break at the very end adds no empty last line, because the loop stops once `start` reaches the
// size: "a\n" gives one line. "a\n\nb" gives three, or only "a" with stopAtEmptyLine.
std::vector<std::string_view> CSVProcessor::SplitLines(std::string_view text, bool stopAtEmptyLine) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(start, end - start);
        if (line.empty() && stopAtEmptyLine) break;
        lines.push_back(line);
        // Steps over the second half of a CR LF pair; otherwise each such break would yield an
        // extra empty line, which ends the text under stopAtEmptyLine.
        if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ++end;
        start = end + 1;
    }
    return lines;
}

std::vector<std::string_view> CSVProcessor::ParseLineRaw(std::string_view line) {
    std::vector<std::string_view> fields;
    bool outside = true;
    std::size_t s = 0;
    const std::size_t n = line.size();
    for (std::size_t i = 0; i < n; ++i) {
        const char c = line[i];
        // Each quote flips the state, so a doubled quote flips it twice and leaves it as it was.
        // `a,"b,c",d` therefore gives three fields, the middle one still in its quotes. After an
        // unpaired quote, later commas count as text until another quote comes.
        if (c == DQM) outside = !outside;
        if (c == COMMA && outside) {
            fields.push_back(line.substr(s, i - s));
            s = i + 1;
        }
        // Runs after the comma test so that a trailing comma yields a last empty field: for "a,",
        // `s` is already 2 and the rest is empty. An empty line never enters the loop and gives no
        // fields.
        if (i == n - 1) fields.push_back(line.substr(s, n - s));
    }
    return fields;
}

std::string CSVProcessor::GetFieldTextFromCSV(std::string_view raw) {
    if (raw.empty()) return {};
    // One quote at each end is removed independently, and the emptiness test between them matters
    // for a raw field that is a single quote. Trimming comes afterwards and so also reaches the
    // space inside the quotes.
    if (raw.front() == DQM) raw.remove_prefix(1);
    if (!raw.empty() && raw.back() == DQM) raw.remove_suffix(1);
    raw = TrimSpace(raw);
    std::string text;
    text.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size(); ++i) {
        text += raw[i];
        // Skips the second quote of a pair, so `a""b` becomes `a"b` while a lone quote stays.
        if (raw[i] == DQM && i + 1 < raw.size() && raw[i + 1] == DQM) ++i;
    }
    return text;
}

std::vector<std::string> CSVProcessor::ParseLine(std::string_view line) {
    std::vector<std::string> fields;
    for (auto raw : ParseLineRaw(line)) fields.push_back(GetFieldTextFromCSV(raw));
    return fields;
}

CSVFile CSVProcessor::ReadText(std::string_view text) {
    CSVFile file;
    for (auto line : SplitLines(text, true)) {
        file.NewTextLine(file.LineCount());
        const int index = file.LineCount() - 1;
        for (auto& field : ParseLine(line)) file.AddFiledText(index, std::move(field));
    }
    for (int f = 0; f < file.FieldCount(); ++f) file.AddCategory(f);
    return file;
}

CSVFile CSVProcessor::ReadBytes(std::span<const std::uint8_t> bytes) {
    return ReadText(StringHelpers::DecodeText(bytes));
}

CSVFile CSVProcessor::ReadBytes(std::span<const std::byte> bytes) {
    return ReadBytes(
        std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

std::optional<CSVFile> CSVProcessor::ReadFile(const std::filesystem::path& filePath) {
    auto bytes = ReadAllBytes(filePath);
    if (!bytes) return std::nullopt;
    return ReadBytes(*bytes);
}

std::string CSVProcessor::GetFormattedLineText(std::span<const std::string> fields) {
    std::string out;
    bool first = true;
    for (const auto& field : fields) {
        if (!first) out += COMMA;
        first = false;
        // Quotes are tested first because such a field needs doubling as well as wrapping, whether
        // or not it holds a comma: `a"b` becomes `"a""b"`, while `a,b` only becomes `"a,b"`.
        if (field.find(DQM) != std::string::npos) {
            out += DQM;
            for (char c : field) {
                if (c == DQM)
                    out += FORMATTED_DQM;
                else
                    out += c;
            }
            out += DQM;
        } else if (field.find(COMMA) != std::string::npos) {
            out += DQM;
            out += field;
            out += DQM;
        } else {
            out += field;
        }
    }
    return out;
}

bool CSVProcessor::WriteFile(const std::filesystem::path& filePath, const CSVFile* file, bool isOverwrite) {
    // Without a header line there is no field count to write by, so an empty table is refused like
    // a null one.
    if (!file || file->LineCount() == 0) return false;
    std::error_code ec;
    if (std::filesystem::exists(filePath, ec) && !isOverwrite) return false;

    std::string text = "\xEF\xBB\xBF";
    const auto count = static_cast<std::size_t>(file->FieldCount());
    std::vector<std::string> fields;
    for (std::size_t index = 0; index < file->Lines().size(); ++index) {
        const auto& line = file->Lines()[index];
        // Resets every slot, so nothing carries over from the previous line. With a header of 3
        // fields, a line holding only "a" is written as "a,,", and the fourth field of a longer
        // line is dropped.
        fields.assign(count, std::string());
        for (std::size_t f = 0; f < count && f < line.textFields.size(); ++f) {
            // A record is one physical line: a line break would split it into two on reading.
            if (line.textFields[f].find_first_of("\r\n") != std::string::npos) {
                base::Logger(base::Channels::INFO)
                    ->error("CSV not written to {}: field {} of line {} holds a line break",
                            filePath.string(), f, index);
                return false;
            }
            fields[f] = line.textFields[f];
        }
        const std::string formatted = GetFormattedLineText(fields);
        // An empty line would end the file on reading; a quoted empty field reads back as itself.
        text += formatted.empty() ? std::string(2, DQM) : formatted;
        text += '\n';
    }

    // The only step that touches the disk. The line break check has passed for every record by
    // now, so a refused field leaves an existing file unchanged.
    return StringHelpers::WriteFileAtomic(filePath, text);
}
