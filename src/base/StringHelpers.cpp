/*
 * Converts byte sequences and UTF-16 strings to UTF-8 and passes finished bytes on to the atomic
 * file writer. DecodeText looks at the leading byte-order mark, strips it and hands the rest to
 * the UTF-8, UTF-16 or UTF-32 decoder. These decoders never fail: whatever cannot be decoded
 * becomes U+FFFD and decoding goes on. They share AppendUtf8, which encodes without checking, so
 * each caller must first rule out surrogates and values above 0x10FFFF.
 */
#include "base/StringHelpers.h"

#include "base/AtomicFile.h"

namespace {

constexpr std::uint32_t kReplacement = 0xFFFD;

bool HasUtf8Mark(std::span<const std::uint8_t> b) {
    return b.size() >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF;
}

// Valid UTF-8 is copied; every byte that starts no valid sequence becomes U+FFFD.
std::string SanitiseUtf8(std::span<const std::uint8_t> b) {
    std::string out;
    out.reserve(b.size());
    std::size_t i = 0;
    while (i < b.size()) {
        const std::uint8_t c = b[i];
        if (c < 0x80) {
            out += static_cast<char>(c);
            ++i;
            continue;
        }
        // The lead byte gives the sequence length, the first payload bits and the smallest code
        // point that needs that length. A stray continuation byte (0x80 to 0xBF) or a lead of 0xF8
        // and above matches no case and leaves len at 0, which marks it as invalid.
        std::size_t len = 0;
        std::uint32_t cp = 0, min = 0;
        if ((c & 0xE0) == 0xC0) {
            len = 2, cp = c & 0x1F, min = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            len = 3, cp = c & 0x0F, min = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            len = 4, cp = c & 0x07, min = 0x10000;
        }
        // The length test comes before the loop so that a sequence cut off by the end of the input
        // is never read past it.
        bool ok = len != 0 && i + len <= b.size();
        for (std::size_t k = 1; ok && k < len; ++k) {
            if ((b[i + k] & 0xC0) != 0x80)
                ok = false;
            else
                cp = (cp << 6) | (b[i + k] & 0x3F);
        }
        // Rejects overlong forms, values beyond Unicode and encoded surrogates. For example, C0 AF
        // decodes to 0x2F, which is below the two-byte minimum of 0x80.
        if (ok && (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
        if (!ok) {
            StringHelpers::AppendUtf8(out, kReplacement);
            // Only one byte is skipped, so a valid character right after a broken lead is still
            // found. A cut-off E2 82 at the end therefore gives two replacement characters.
            ++i;
            continue;
        }
        out.append(reinterpret_cast<const char*>(b.data() + i), len);
        i += len;
    }
    return out;
}

// Expects the mark to be removed already. A surrogate without its partner becomes U+FFFD on its
// own, and the unit after it is then decoded normally.
std::string DecodeUtf16(std::span<const std::uint8_t> b, bool bigEndian) {
    std::string out;
    out.reserve(b.size());
    auto unit = [&](std::size_t i) -> std::uint32_t {
        return bigEndian ? (std::uint32_t{b[i]} << 8) | b[i + 1] : (std::uint32_t{b[i + 1]} << 8) | b[i];
    };
    std::size_t i = 0;
    for (; i + 1 < b.size(); i += 2) {
        const std::uint32_t u = unit(i);
        if (u >= 0xD800 && u <= 0xDBFF && i + 3 < b.size()) {
            const std::uint32_t low = unit(i + 2);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                // Each half carries ten bits above 0x10000: D83D DE00 gives 0x10000 + (0x3D << 10)
                // + 0x200 = 0x1F600.
                StringHelpers::AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
                // Skips the low half; the loop header then steps over the high half.
                i += 2;
                continue;
            }
        }
        StringHelpers::AppendUtf8(out, (u >= 0xD800 && u <= 0xDFFF) ? kReplacement : u);
    }
    if (i < b.size()) StringHelpers::AppendUtf8(out, kReplacement);  // odd trailing byte
    return out;
}

std::string DecodeUtf32(std::span<const std::uint8_t> b, bool bigEndian) {
    std::string out;
    out.reserve(b.size());
    std::size_t i = 0;
    for (; i + 3 < b.size(); i += 4) {
        const std::uint32_t cp = bigEndian
                                     ? (std::uint32_t{b[i]} << 24) | (std::uint32_t{b[i + 1]} << 16) |
                                           (std::uint32_t{b[i + 2]} << 8) | b[i + 3]
                                     : (std::uint32_t{b[i + 3]} << 24) | (std::uint32_t{b[i + 2]} << 16) |
                                           (std::uint32_t{b[i + 1]} << 8) | b[i];
        StringHelpers::AppendUtf8(out, (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) ? kReplacement : cp);
    }
    // One to three leftover bytes give a single replacement character.
    if (i < b.size()) StringHelpers::AppendUtf8(out, kReplacement);
    return out;
}

}  // namespace

// Puts six bits in each continuation byte and the rest in the lead byte: 0x20AC becomes E2 82 AC.
void StringHelpers::AppendUtf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// The bytes are copied without validation; only a leading mark is removed.
std::vector<std::uint8_t> StringHelpers::StringToUTF8ByteArray(std::string_view text) {
    if (text.size() >= 3 && static_cast<unsigned char>(text[0]) == 0xEF &&
        static_cast<unsigned char>(text[1]) == 0xBB && static_cast<unsigned char>(text[2]) == 0xBF) {
        text.remove_prefix(3);
    }
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

std::vector<std::uint8_t> StringHelpers::StringToUTF8ByteArray(std::u16string_view text) {
    std::string out;
    // Three bytes per unit is the upper bound, since a surrogate pair takes four bytes for two
    // units.
    out.reserve(text.size() * 3);
    std::size_t i = 0;
    if (!text.empty() && text[0] == 0xFEFF) i = 1;
    for (; i < text.size(); ++i) {
        const std::uint32_t unit = text[i];
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            AppendUtf8(
                out, 0x10000 + ((unit - 0xD800) << 10) + (static_cast<std::uint32_t>(text[i + 1]) - 0xDC00));
            ++i;
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            AppendUtf8(out, kReplacement);
        } else {
            AppendUtf8(out, unit);
        }
    }
    return std::vector<std::uint8_t>(out.begin(), out.end());
}

std::string StringHelpers::DecodeText(std::span<const std::uint8_t> b) {
    // The UTF-32 little-endian mark FF FE 00 00 begins with the UTF-16 one, FF FE, so it must be
    // tested first; otherwise such a file would be decoded as UTF-16.
    if (b.size() >= 4 && b[0] == 0xFF && b[1] == 0xFE && b[2] == 0x00 && b[3] == 0x00)
        return DecodeUtf32(b.subspan(4), false);
    if (b.size() >= 4 && b[0] == 0x00 && b[1] == 0x00 && b[2] == 0xFE && b[3] == 0xFF)
        return DecodeUtf32(b.subspan(4), true);
    if (HasUtf8Mark(b)) return SanitiseUtf8(b.subspan(3));
    if (b.size() >= 2 && b[0] == 0xFF && b[1] == 0xFE) return DecodeUtf16(b.subspan(2), false);
    if (b.size() >= 2 && b[0] == 0xFE && b[1] == 0xFF) return DecodeUtf16(b.subspan(2), true);
    return SanitiseUtf8(b);
}

std::string StringHelpers::DecodeUtf8(std::span<const std::uint8_t> b) {
    if (HasUtf8Mark(b)) return SanitiseUtf8(b.subspan(3));
    return SanitiseUtf8(b);
}

bool StringHelpers::WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes) {
    return base::AtomicFile::Write(
        path,
        std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()),
        0644);
}
