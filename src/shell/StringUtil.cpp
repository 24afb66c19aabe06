/*
 * Expands composite format strings in a single pass. StringUtil::Format copies plain characters
 * into a per-thread buffer and cuts out each placeholder; ParseItem splits it, ToText or
 * FormatNumber renders the argument, and Align pads the result. The helpers report a piece they
 * cannot handle by returning nullopt. Format then copies that piece as written, goes on, and
 * remembers only the first problem for the log.
 */
#include "shell/StringUtil.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>

#include <fmt/format.h>

#include "base/Log.h"

namespace {

// Only a starting size: a longer result makes the buffer grow.
constexpr std::size_t kBufferCapacity = 256;

// Bools and characters are captured as Text, so they count as non-numeric and a number format has
// no effect on them.
bool IsNumeric(const FormatArg& arg) {
    return arg.GetKind() != FormatArg::Kind::Text;
}

bool IsInteger(const FormatArg& arg) {
    return arg.GetKind() == FormatArg::Kind::Signed || arg.GetKind() == FormatArg::Kind::Unsigned;
}

// Negative zero does not count as negative, so it gets no minus sign here.
bool IsNegative(const FormatArg& arg) {
    switch (arg.GetKind()) {
        case FormatArg::Kind::Signed:
            return arg.Signed() < 0;
        case FormatArg::Kind::Float:
        case FormatArg::Kind::Double:
            return std::signbit(arg.Double()) && arg.Double() != 0;
        default:
            return false;
    }
}

// Magnitude of an integer argument, as unsigned digits.
std::uint64_t Magnitude(const FormatArg& arg) {
    if (arg.GetKind() == FormatArg::Kind::Unsigned) return arg.Unsigned();
    const std::int64_t v = arg.Signed();
    // Subtracting in unsigned arithmetic avoids the overflow of negating the smallest int64:
    // -9223372036854775808 yields 9223372036854775808.
    return v < 0 ? static_cast<std::uint64_t>(0) - static_cast<std::uint64_t>(v)
                 : static_cast<std::uint64_t>(v);
}

// The first group takes the digits left over after dividing by three. For "1234567" lead is 1, so
// commas go before positions 1 and 4, giving "1,234,567". Adding 3 before subtracting lead keeps
// the unsigned arithmetic from wrapping when i is smaller than lead.
std::string Group(std::string_view digits) {
    std::string out;
    out.reserve(digits.size() + digits.size() / 3);
    const std::size_t lead = digits.size() % 3;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i != 0 && (i + 3 - lead) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

// Digits of |value| rounded half away from zero to `decimals` places: integer part and fraction.
std::pair<std::string, std::string> FixedDigits(const FormatArg& arg, int decimals) {
    // Integers skip the double path, which would lose digits above 2^53; their fraction is just
    // zeros.
    if (IsInteger(arg))
        return {std::to_string(Magnitude(arg)), std::string(static_cast<std::size_t>(decimals), '0')};
    const double magnitude = std::fabs(arg.Double());
    const double scale = std::pow(10.0, decimals);
    // Rounding is done here because fmt rounds an exact half to the even digit: 2.5 with no
    // decimals must become 3, not 2.
    const double rounded = std::round(magnitude * scale) / scale;
    std::string text = fmt::format("{:.{}f}", rounded, decimals);
    const auto point = text.find('.');
    if (point == std::string::npos) return {text, {}};
    return {text.substr(0, point), text.substr(point + 1)};
}

// The sign is decided after rounding, so -0.004 under "n2" reads "0.00" and not "-0.00".
std::string WithSign(const FormatArg& arg, std::string body, bool allZero) {
    if (IsNegative(arg) && !allZero) return "-" + body;
    return body;
}

bool AllZero(std::string_view a, std::string_view b) {
    for (char c : a)
        if (c != '0') return false;
    for (char c : b)
        if (c != '0') return false;
    return true;
}

// Reads the number after the format letter. "n" alone gives the fallback, "n0" gives 0, and "n100"
// or "nx" gives nullopt. The specifier must not be empty.
std::optional<int> Precision(std::string_view specifier, int fallback) {
    if (specifier.size() == 1) return fallback;
    int value = 0;
    for (char c : specifier.substr(1)) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
        // Checking inside the loop also keeps a long run of digits from overflowing value.
        if (value > 99) return std::nullopt;
    }
    return value;
}

// A pattern of '0', '#', ',' and '.': minimum integer digits, grouping, minimum/maximum decimals.
std::optional<std::string> CustomNumber(const FormatArg& arg, std::string_view specifier) {
    int minInt = 0, minFrac = 0, maxFrac = 0;
    bool grouping = false, seenPoint = false;
    for (char c : specifier) {
        if (c == '.') {
            if (seenPoint) return std::nullopt;
            seenPoint = true;
        } else if (c == ',') {
            // A comma anywhere before the point turns grouping on for the whole integer part; one
            // after the point is accepted and ignored.
            if (!seenPoint) grouping = true;
        } else if (c == '0') {
            if (seenPoint) {
                ++minFrac;
                ++maxFrac;
            } else {
                ++minInt;
            }
        } else if (c == '#') {
            // Before the point a '#' adds nothing, because the integer digits are printed in full
            // however short the pattern is.
            if (seenPoint) ++maxFrac;
        } else {
            return std::nullopt;
        }
    }
    if (maxFrac > 99 || minInt > 99) return std::nullopt;
    // Digits are rounded to the longest fraction allowed, then trailing zeros are dropped down to
    // the required minimum. 2.5 under "0.0#" becomes "2" and "50", then "2.5".
    auto [whole, frac] = FixedDigits(arg, maxFrac);
    while (static_cast<int>(frac.size()) > minFrac && frac.back() == '0') frac.pop_back();
    const bool zero = AllZero(whole, frac);
    // A zero integer part is emptied here, and only '0' places in the pattern bring it back: 0.5
    // under "#.##" reads ".5", under "0.##" it reads "0.5".
    whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size()));
    while (static_cast<int>(whole.size()) < minInt) whole.insert(whole.begin(), '0');
    // Grouping comes after the padding so that added zeros are grouped too: 12 under "0,000"
    // becomes "0012", then "0,012".
    if (grouping) whole = Group(whole);
    std::string body = whole;
    if (!frac.empty()) body += "." + frac;
    return WithSign(arg, body, zero);
}

// The argument under a format string, or nothing when the format does not apply.
std::optional<std::string> FormatNumber(const FormatArg& arg, std::string_view specifier) {
    if (!IsNumeric(arg)) return StringUtil::ToText(arg);  // a text ignores its format string
    const double d = IsInteger(arg) ? 0.0 : arg.Double();
    // Infinities and NaN have no digits to arrange, so they keep their default text under every
    // format.
    if (!IsInteger(arg) && !std::isfinite(d)) return StringUtil::ToText(arg);
    // Reading the first character relies on a non-empty specifier: ParseItem refuses an empty one
    // after a colon, and Format sends a placeholder without one to ToText.
    const char kind = specifier[0];
    switch (kind) {
        case 'n':
        case 'N': {
            auto places = Precision(specifier, 2);
            // Leaving the switch reaches the nullopt at the end, which makes Format keep the
            // placeholder as written.
            if (!places) break;
            auto [whole, frac] = FixedDigits(arg, *places);
            std::string body = Group(whole);
            if (!frac.empty()) body += "." + frac;
            return WithSign(arg, body, AllZero(whole, frac));
        }
        case 'f':
        case 'F': {
            auto places = Precision(specifier, 2);
            if (!places) break;
            auto [whole, frac] = FixedDigits(arg, *places);
            std::string body = whole;
            if (!frac.empty()) body += "." + frac;
            return WithSign(arg, body, AllZero(whole, frac));
        }
        case 'd':
        case 'D': {
            auto digits = Precision(specifier, 0);
            if (!digits || !IsInteger(arg)) break;
            std::string body = std::to_string(Magnitude(arg));
            while (static_cast<int>(body.size()) < *digits) body.insert(body.begin(), '0');
            // The width counts digits only and the sign is added afterwards: -7 under "d4" reads
            // "-0007".
            return WithSign(arg, body, Magnitude(arg) == 0);
        }
        case 'x':
        case 'X': {
            auto digits = Precision(specifier, 0);
            if (!digits || !IsInteger(arg)) break;
            // Negative values show their 64-bit two's complement pattern instead of a sign, so -1
            // under "x" gives sixteen f's whatever the width of the original type.
            const std::uint64_t bits = arg.GetKind() == FormatArg::Kind::Unsigned
                                           ? arg.Unsigned()
                                           : static_cast<std::uint64_t>(arg.Signed());
            std::string body = kind == 'x' ? fmt::format("{:x}", bits) : fmt::format("{:X}", bits);
            while (static_cast<int>(body.size()) < *digits) body.insert(body.begin(), '0');
            return body;
        }
        default:
            return CustomNumber(arg, specifier);
    }
    return std::nullopt;
}

// The sign of alignment picks the side and 0 means no padding. The specifier is a view into the
// caller's format string, so an Item must not outlive it.
struct Item {
    std::size_t index = 0;
    int alignment = 0;
    std::string_view specifier;
};

// Parses "index[,alignment][:format]" (the text between the braces).
std::optional<Item> ParseItem(std::string_view body) {
    Item item;
    std::size_t pos = 0;
    auto skipSpaces = [&] {
        while (pos < body.size() && body[pos] == ' ') ++pos;
    };
    skipSpaces();
    // An index is required, so "{}" and "{name}" are refused.
    if (pos >= body.size() || body[pos] < '0' || body[pos] > '9') return std::nullopt;
    while (pos < body.size() && body[pos] >= '0' && body[pos] <= '9') {
        item.index = item.index * 10 + static_cast<std::size_t>(body[pos] - '0');
        // The cap stops the index from overflowing; the one on width below also limits how much
        // padding a format can ask for.
        if (item.index > 1'000'000) return std::nullopt;
        ++pos;
    }
    skipSpaces();
    if (pos < body.size() && body[pos] == ',') {
        ++pos;
        skipSpaces();
        bool negative = false;
        if (pos < body.size() && body[pos] == '-') {
            negative = true;
            ++pos;
        }
        if (pos >= body.size() || body[pos] < '0' || body[pos] > '9') return std::nullopt;
        int width = 0;
        while (pos < body.size() && body[pos] >= '0' && body[pos] <= '9') {
            width = width * 10 + (body[pos] - '0');
            if (width > 10'000) return std::nullopt;
            ++pos;
        }
        item.alignment = negative ? -width : width;
        skipSpaces();
    }
    if (pos < body.size() && body[pos] == ':') {
        // Everything after the colon belongs to the specifier, spaces included. "0, -8:n0" gives
        // index 0, alignment -8 and specifier "n0".
        item.specifier = body.substr(pos + 1);
        if (item.specifier.empty()) return std::nullopt;
        pos = body.size();
    }
    // Leftover characters, as in "0 x", make the whole placeholder invalid.
    if (pos != body.size()) return std::nullopt;
    return item;
}

// Width is measured in bytes of the text, and longer text is added whole, never cut. "7" becomes "
// 7" at 3 and "7  " at -3.
void Align(std::string& out, const std::string& text, int alignment) {
    const std::size_t width = static_cast<std::size_t>(alignment < 0 ? -alignment : alignment);
    if (text.size() >= width) {
        out += text;
    } else if (alignment > 0) {
        out.append(width - text.size(), ' ');
        out += text;
    } else {
        out += text;
        out.append(width - text.size(), ' ');
    }
}

void ReportMalformed(std::string_view format, std::string_view what) {
    // The format is passed as an argument to the logger, so its own braces are not read as
    // placeholders.
    base::Logger(base::Channels::INFO)->error("StringUtil.Format: {} in format \"{}\"", what, format);
}

}  // namespace

std::string StringUtil::ToText(const FormatArg& arg) {
    switch (arg.GetKind()) {
        case FormatArg::Kind::Signed:
            return std::to_string(arg.Signed());
        case FormatArg::Kind::Unsigned:
            return std::to_string(arg.Unsigned());
        case FormatArg::Kind::Float:
            // Narrowing back to float gives the shortest text for that type: 0.1f shows "0.1" and
            // not the longer digits of its double value.
            return fmt::format("{}", static_cast<float>(arg.Double()));
        case FormatArg::Kind::Double:
            return fmt::format("{}", arg.Double());
        case FormatArg::Kind::Text:
            return arg.Text();
    }
    return {};
}

std::string StringUtil::Format(std::string_view format, std::span<const FormatArg> args) {
    // One scratch buffer, reused by every call on this thread.
    thread_local std::string buffer = [] {
        std::string b;
        b.reserve(kBufferCapacity);
        return b;
    }();
    // Arguments are captured before this point, so a Format call made inside an operator<< has
    // already finished with the buffer.
    buffer.clear();
    std::string_view problem;

    std::size_t i = 0;
    while (i < format.size()) {
        const char c = format[i];
        if (c == '}') {
            if (i + 1 < format.size() && format[i + 1] == '}') {
                buffer += '}';
                i += 2;
                continue;
            }
            if (problem.empty()) problem = "a lone '}'";
            buffer += '}';
            ++i;
            continue;
        }
        if (c != '{') {
            buffer += c;
            ++i;
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '{') {
            buffer += '{';
            i += 2;
            continue;
        }
        const std::size_t close = format.find('}', i + 1);
        const std::size_t nextOpen = format.find('{', i + 1);
        // A placeholder cannot contain '{', so another one before the next '}' means this brace is
        // never closed. Copying just the brace lets the scan still find the inner placeholder: "{a
        // {0}" with 5 gives "{a 5".
        if (close == std::string_view::npos || (nextOpen != std::string_view::npos && nextOpen < close)) {
            if (problem.empty()) problem = "an unclosed '{'";
            buffer += '{';
            ++i;
            continue;
        }
        // For "{0:n0}" at i = 0, close is 5: whole takes all six characters and ParseItem gets the
        // four between the braces.
        const std::string_view whole = format.substr(i, close - i + 1);
        const auto item = ParseItem(format.substr(i + 1, close - i - 1));
        if (!item) {
            if (problem.empty()) problem = "a placeholder that is not {index[,alignment][:format]}";
            buffer += whole;
            i = close + 1;
            continue;
        }
        if (item->index >= args.size()) {
            if (problem.empty()) problem = "a placeholder beyond the arguments given";
            buffer += whole;
            i = close + 1;
            continue;
        }
        const FormatArg& arg = args[item->index];
        std::optional<std::string> text =
            item->specifier.empty() ? ToText(arg) : FormatNumber(arg, item->specifier);
        if (!text) {
            if (problem.empty()) problem = "a number format that does not apply to its argument";
            buffer += whole;
            i = close + 1;
            continue;
        }
        Align(buffer, *text, item->alignment);
        i = close + 1;
    }
    if (!problem.empty()) ReportMalformed(format, problem);
    // Returns a copy, leaving the buffer with this thread for the next call.
    return buffer;
}
