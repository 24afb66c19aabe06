/*
 * Converts table cells to integers, floats and colours without throwing on malformed text.
 * Integers are built from UTF-16 units, with any character taken as a digit, while floats answer
 * bad text with NaN and colours fall back to white.
 */
#include "shell/Util.h"

#include <limits>
#include <string>

namespace {

// The next character of a UTF-8 text as its UTF-16 units (two beyond the basic plane); a byte
// that starts no valid sequence counts as itself. Returns the bytes taken.
std::size_t NextUnits(std::string_view text, std::size_t pos, std::uint32_t units[2], int& count) {
    // Goes through an unsigned byte because a plain char may be negative for bytes from 0x80 up.
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    const std::uint8_t lead = byte(pos);
    std::size_t len = 0;
    std::uint32_t cp = 0, min = 0;
    if (lead >= 0xC0 && lead < 0xE0) {
        len = 2, cp = lead & 0x1Fu, min = 0x80;
    } else if (lead >= 0xE0 && lead < 0xF0) {
        len = 3, cp = lead & 0x0Fu, min = 0x800;
    } else if (lead >= 0xF0 && lead < 0xF8) {
        len = 4, cp = lead & 0x07u, min = 0x10000;
    }
    // The length test comes first so that a sequence cut off by the end of the text is not read
    // past it.
    bool ok = len != 0 && pos + len <= text.size();
    for (std::size_t k = 1; ok && k < len; ++k) {
        if ((byte(pos + k) & 0xC0u) != 0x80u) ok = false;
        cp = (cp << 6) | (byte(pos + k) & 0x3Fu);
    }
    // Besides broken sequences this refuses overlong forms (C0 80 decodes to 0, below the minimum
    // 0x80), values past Unicode's end and encoded surrogates. Taking one byte guarantees that the
    // caller's loop advances.
    if (!ok || cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        units[0] = lead;
        count = 1;
        return 1;
    }
    if (cp >= 0x10000) {
        // U+1F600 leaves 0xF600 after the subtraction, giving the pair 0xD83D and 0xDE00.
        units[0] = 0xD800 + ((cp - 0x10000) >> 10);
        units[1] = 0xDC00 + ((cp - 0x10000) & 0x3FFu);
        count = 2;
    } else {
        units[0] = cp;
        count = 1;
    }
    return len;
}

}  // namespace

std::int32_t Util::FastParseInt(std::string_view text) {
    if (text.empty()) return 0;
    // Unsigned arithmetic wraps on overflow the way the tables' 32-bit fields expect.
    std::uint32_t value = 0;
    bool negative = false;
    for (std::size_t pos = 0; pos < text.size();) {
        // The sign is only noted here and applied at the end, so "1-2" gives -12.
        if (text[pos] == '-') {
            negative = true;
            ++pos;
            continue;
        }
        std::uint32_t units[2];
        int count = 0;
        pos += NextUnits(text, pos, units, count);
        // A non-digit still shifts the value: in "1 2" the space counts as -16, so the steps are
        // 1, -6, -58.
        for (int u = 0; u < count; ++u) value = value * 10u + (units[u] - 48u);
    }
    if (negative) value = 0u - value;
    return static_cast<std::int32_t>(value);
}

// Collects all digits as one whole number and divides once by the power of ten: "-12.50" becomes
// 1250 / 100, then -12.5.
float Util::FastParseFloat(std::string_view text) {
    if (text.empty()) return 0.0f;
    std::string compact;
    compact.reserve(text.size());
    for (char c : text) {
        // Dropping spaces before the sign test lets "- 1" read as -1.
        if (c != ' ') compact += c;
    }
    if (compact.empty()) return 0.0f;
    std::size_t pos = 0;
    bool negative = false;
    if (compact[0] == '-') {
        negative = true;
        pos = 1;
    }
    double value = 0;
    bool seenPoint = false;
    int decimals = 0;
    for (; pos < compact.size(); ++pos) {
        const char c = compact[pos];
        if (c == '.') {
            if (seenPoint) return std::numeric_limits<float>::quiet_NaN();
            seenPoint = true;
        } else if (c >= '0' && c <= '9') {
            value = value * 10 + (c - '0');
            if (seenPoint) ++decimals;
        } else {
            return std::numeric_limits<float>::quiet_NaN();
        }
    }
    // 10^decimals by repeated squaring.
    double scale = 1, base = 10;
    // For 5 decimals (binary 101) the scale takes 10, skips 100, then takes 10000, which makes
    // 100000.
    for (int e = decimals; e > 0; e >>= 1) {
        if (e & 1) scale *= base;
        base *= base;
    }
    const double result = value / scale;
    return static_cast<float>(negative ? -result : result);
}

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

bool Util::TryParseHtmlColor(std::string_view text, rt::Color& out) {
    if (text.size() < 2 || text[0] != '#') return false;
    const std::string_view hex = text.substr(1);
    int digits[8];
    // The bound of 8 protects the array; longer texts are refused by the switch below.
    for (std::size_t i = 0; i < hex.size() && i < 8; ++i) {
        digits[i] = HexDigit(hex[i]);
        if (digits[i] < 0) return false;
    }
    // Alpha stays 255 when the text has only three or six digits.
    int channels[4] = {255, 255, 255, 255};
    switch (hex.size()) {
        case 3:
        case 4:
            // Times 17 doubles the digit, as the short form means: 8 becomes 0x88, or 136.
            for (std::size_t i = 0; i < hex.size(); ++i) channels[i] = digits[i] * 17;
            break;
        case 6:
        case 8:
            for (std::size_t i = 0; i < hex.size() / 2; ++i)
                channels[i] = digits[2 * i] * 16 + digits[2 * i + 1];
            break;
        default:
            return false;
    }
    out = rt::Color{channels[0] / 255.0f, channels[1] / 255.0f, channels[2] / 255.0f, channels[3] / 255.0f};
    return true;
}

// The appended FF is the alpha of a six-digit cell: "FF8000" is parsed as "#FF8000FF".
rt::Color Util::GetColor(std::string_view cell) {
    rt::Color color;  // opaque white
    if (cell.empty()) return color;
    std::string html = "#";
    html += cell;
    html += "FF";
    rt::Color parsed;
    if (TryParseHtmlColor(html, parsed)) color = parsed;
    return color;
}
