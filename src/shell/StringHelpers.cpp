/*
 * Turns text into UTF-8 bytes without a leading byte-order mark. The narrow overload copies its
 * bytes without checking that they are valid UTF-8. The UTF-16 overload joins surrogate pairs into
 * code points and encodes each one in one to four bytes.
 */
#include "shell/StringHelpers.h"

std::vector<std::uint8_t> StringHelpers::StringToUTF8ByteArray(std::string_view text) {
    if (text.size() >= 3 && static_cast<unsigned char>(text[0]) == 0xEF &&
        static_cast<unsigned char>(text[1]) == 0xBB && static_cast<unsigned char>(text[2]) == 0xBF) {
        text.remove_prefix(3);
    }
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

std::vector<std::uint8_t> StringHelpers::StringToUTF8ByteArray(std::u16string_view text) {
    std::vector<std::uint8_t> out;
    // Three bytes per unit is the upper bound: a lone unit needs at most three and a pair needs
    // four for its two, so the buffer never regrows.
    out.reserve(text.size() * 3);
    auto put = [&out](std::uint32_t cp) {
        if (cp < 0x80) {
            out.push_back(static_cast<std::uint8_t>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<std::uint8_t>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<std::uint8_t>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(static_cast<std::uint8_t>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<std::uint8_t>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<std::uint8_t>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<std::uint8_t>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<std::uint8_t>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<std::uint8_t>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<std::uint8_t>(0x80 | (cp & 0x3F)));
        }
    };
    std::size_t i = 0;
    if (!text.empty() && text[0] == 0xFEFF) i = 1;
    for (; i < text.size(); ++i) {
        const std::uint32_t unit = text[i];
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            // Each half carries ten bits. D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600,
            // written as F0 9F 98 80.
            put(0x10000 + ((unit - 0xD800) << 10) + (static_cast<std::uint32_t>(text[i + 1]) - 0xDC00));
            ++i;
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            // Only this unit is consumed, so the one after it is still read on its own.
            put(0xFFFD);
        } else {
            put(unit);
        }
    }
    return out;
}
