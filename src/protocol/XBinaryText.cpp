/*
 * Converts text between UTF-8 and UTF-16LE. Towards UTF-16, ForEachUnit decodes one code point at
 * a time and hands its units to a sink; counting, writing to a buffer and appending to a vector
 * differ only in that sink, so their lengths agree. Towards UTF-8, DecodeUtf16LE joins surrogate
 * pairs and AppendUtf8 writes each code point.
 */
#include "protocol/XBinaryText.h"

namespace {

constexpr char32_t Replacement = 0xFFFD;

// Next code point of a UTF-8 text; a malformed sequence yields U+FFFD and consumes one byte.
char32_t NextCodePoint(std::string_view s, std::size_t& i) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    int extra = 0;
    char32_t cp = 0;
    // Smallest code point that needs this sequence length; anything lower is an overlong form.
    char32_t min = 0;
    if ((b0 & 0xE0) == 0xC0) {
        extra = 1, cp = b0 & 0x1F, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2, cp = b0 & 0x0F, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3, cp = b0 & 0x07, min = 0x10000;
    } else {
        ++i;
        return Replacement;
    }
    // The last continuation byte is at i + extra and must lie inside the text. For a text of just
    // E2 82, 0 + 2 >= 2 gives one U+FFFD, and then 82 on its own gives a second.
    if (i + static_cast<std::size_t>(extra) >= s.size()) {
        ++i;
        return Replacement;
    }
    for (int k = 1; k <= extra; ++k) {
        const auto b = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
        if ((b & 0xC0) != 0x80) {
            // Only the lead byte is skipped, so the byte that broke the sequence is decoded afresh
            // and a valid character there is kept.
            ++i;
            return Replacement;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    // Rejects overlong forms (C0 80 would decode to 0), values past the Unicode limit and encoded
    // surrogates, which would otherwise end up as stray units in the UTF-16.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return Replacement;
    }
    i += static_cast<std::size_t>(extra) + 1;
    return cp;
}

template <class Sink>
void ForEachUnit(std::string_view utf8, Sink&& sink) {
    std::size_t i = 0;
    while (i < utf8.size()) {
        const char32_t cp = NextCodePoint(utf8, i);
        if (cp >= 0x10000) {
            // Splits 20 bits into a surrogate pair: U+1F600 leaves 0xF600, which gives D83D and
            // DE00.
            const char32_t v = cp - 0x10000;
            sink(static_cast<char16_t>(0xD800 + (v >> 10)));
            sink(static_cast<char16_t>(0xDC00 + (v & 0x3FF)));
        } else {
            sink(static_cast<char16_t>(cp));
        }
    }
}

// Writes one to four bytes by size, so U+20AC becomes E2 82 AC. It does not test for surrogates;
// DecodeUtf16LE replaces those beforehand.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

}  // namespace

std::size_t XBinaryText::Utf16ByteCount(std::string_view utf8) {
    std::size_t count = 0;
    ForEachUnit(utf8, [&](char16_t) { count += 2; });
    return count;
}

// Does no bounds check, so the buffer must be sized by Utf16ByteCount for the same text.
void XBinaryText::EncodeUtf16LE(std::string_view utf8, std::uint8_t* out) {
    ForEachUnit(utf8, [&](char16_t u) {
        *out++ = static_cast<std::uint8_t>(u & 0xFF);
        *out++ = static_cast<std::uint8_t>(u >> 8);
    });
}

void XBinaryText::AppendUtf16LE(std::string_view utf8, std::vector<std::uint8_t>& out) {
    ForEachUnit(utf8, [&](char16_t u) {
        out.push_back(static_cast<std::uint8_t>(u & 0xFF));
        out.push_back(static_cast<std::uint8_t>(u >> 8));
    });
}

std::string XBinaryText::DecodeUtf16LE(std::span<const std::uint8_t> bytes) {
    std::string out;
    // Only a first estimate: one unit can need up to three UTF-8 bytes, and the string grows when
    // it has to.
    out.reserve(bytes.size() / 2);
    const std::size_t units = bytes.size() / 2;
    auto unitAt = [&](std::size_t k) {
        return static_cast<char16_t>(bytes[2 * k] | (bytes[2 * k + 1] << 8));
    };
    for (std::size_t k = 0; k < units; ++k) {
        const char16_t u = unitAt(k);
        if (u >= 0xD800 && u <= 0xDBFF && k + 1 < units) {
            const char16_t lo = unitAt(k + 1);
            if (lo >= 0xDC00 && lo <= 0xDFFF) {
                // Reverses the split: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600. The
                // extra ++k then skips the low half.
                AppendUtf8(out, 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (lo - 0xDC00));
                ++k;
                continue;
            }
        }
        // A high surrogate without its partner uses up only itself, so the next unit is still
        // decoded normally.
        AppendUtf8(out, (u >= 0xD800 && u <= 0xDFFF) ? Replacement : static_cast<char32_t>(u));
    }
    if (bytes.size() % 2 != 0) AppendUtf8(out, Replacement);
    return out;
}
