/*
 * Provides the non-template half of XML reading and writing: strict parsing of values, error
 * excerpts, and loading and saving of documents. The codecs in the header call the parsers for
 * each field, and DeserializeObject runs Load before any codec sees a node. The parsers return
 * false on bad text and leave the output alone, so the codec can word the error.
 */
#include "shell/XmlHelpers.h"

#include <cmath>
#include <limits>
#include <sstream>

#include <fmt/format.h>

#include "base/StringHelpers.h"

namespace XmlDetail {
namespace {

// Narrows the view without copying, so the result is valid only as long as the caller's text.
std::string_view Trim(std::string_view text) {
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && space(text.front())) text.remove_prefix(1);
    while (!text.empty() && space(text.back())) text.remove_suffix(1);
    return text;
}

}  // namespace

// The limit counts bytes. If a two-byte character fills bytes 39 and 40, byte 40 is a
// continuation, so the cut moves back to 39 and drops the character whole.
std::string Excerpt(std::string_view text) {
    constexpr std::size_t Limit = 40;
    if (text.size() <= Limit) return std::string(text);
    std::size_t cut = Limit;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return std::string(text.substr(0, cut)) + "... (" + std::to_string(text.size()) + " bytes)";
}

bool ParseSigned(std::string_view text, std::int64_t min, std::int64_t max, std::int64_t& out) {
    text = Trim(text);
    // from_chars takes no leading plus, so one is removed by hand.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty() || text.front() == '+') return false;
    std::int64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end test refuses leftovers such as "12a". The range test runs on the wide value, so 300
    // for a signed 8-bit field is an error instead of being narrowed.
    if (ec != std::errc() || end != text.data() + text.size() || value < min || value > max) return false;
    out = value;
    return true;
}

bool ParseUnsigned(std::string_view text, std::uint64_t max, std::uint64_t& out) {
    text = Trim(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    // An unsigned field refuses a minus outright, even for "-0".
    if (text.empty() || text.front() == '+' || text.front() == '-') return false;
    std::uint64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value > max) return false;
    out = value;
    return true;
}

bool ParseDouble(std::string_view text, double& out) {
    text = Trim(text);
    // The comma expression stores the value and then returns true. These three spellings are the
    // ones FormatDouble writes, so special values survive a round trip.
    if (text == "INF") return out = std::numeric_limits<double>::infinity(), true;
    if (text == "-INF") return out = -std::numeric_limits<double>::infinity(), true;
    if (text == "NaN") return out = std::numeric_limits<double>::quiet_NaN(), true;
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty() || text.front() == '+') return false;
    // Only decimal forms: from_chars would also take "inf" and "nan" spelled other ways.
    for (char c : text) {
        if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E'))
            return false;
    }
    double value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return false;
    out = value;
    return true;
}

// The match is case-sensitive: "True" is refused.
bool ParseBool(std::string_view text, bool& out) {
    text = Trim(text);
    if (text == "true" || text == "1") return out = true, true;
    if (text == "false" || text == "0") return out = false, true;
    return false;
}

std::string FormatDouble(double value, bool single) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
    // The cast back to float gives the shortest text for that type; 0.1f formatted as a double
    // would print 0.10000000149011612.
    return single ? fmt::format("{}", static_cast<float>(value)) : fmt::format("{}", value);
}

}  // namespace XmlDetail

// Skips text, comments and other non-element nodes; the empty node returned at the end tests as
// false.
pugi::xml_node XmlHelpers::FirstElement(pugi::xml_node node) {
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (child.type() == pugi::node_element) return child;
    }
    return {};
}

bool XmlHelpers::Load(std::string_view xml, pugi::xml_document& doc, std::string& error) {
    // load_buffer makes its own copy, so the document does not depend on these local bytes
    // afterwards.
    const auto bytes = StringHelpers::StringToUTF8ByteArray(xml);
    // Default parsing: no document type, no entities beyond the five predefined ones.
    const pugi::xml_parse_result result =
        doc.load_buffer(bytes.data(), bytes.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!result) {
        error = std::string("unreadable XML: ") + result.description() + " at offset " +
                std::to_string(result.offset);
        return false;
    }
    if (!doc.document_element()) {
        error = "unreadable XML: no document element";
        return false;
    }
    // The parser accepts several top-level elements; a well-formed document has one.
    int elements = 0;
    for (pugi::xml_node node = doc.first_child(); node; node = node.next_sibling()) {
        if (node.type() == pugi::node_element) ++elements;
    }
    // Zero was ruled out above, so any other count means several: "<a/><b/>" gives 2.
    if (elements != 1) {
        error = "unreadable XML: more than one document element";
        return false;
    }
    return true;
}

std::string XmlHelpers::Save(const pugi::xml_document& doc) {
    std::ostringstream out;
    // Indents by two spaces; the default format also puts an XML declaration at the top.
    doc.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
    return std::move(out).str();
}

bool XmlHelpers::WriteFile(const std::filesystem::path& fileName, const std::string& text) {
    return StringHelpers::WriteFileAtomic(fileName, text);
}

// Returns false in every case so that callers can store the reason and leave in one statement; a
// null error pointer discards the reason.
bool XmlHelpers::Fail(std::string* error, const std::string& why) {
    if (error) *error = why;
    return false;
}
