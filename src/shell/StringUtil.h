#pragma once
// Composite formatting for shown texts and log lines:
//
//     StringUtil::Format("{0} : {1}", "Coins", 12)          -> "Coins : 12"
//     StringUtil::Format(StringConst::MONEY_FORMAT, 1234567) -> "1,234,567"
//     StringUtil::Format(StringConst::TIME_FORMAT, 3, 7)     -> "03 : 07"
//     StringUtil::Format("{{0}} is {0}", 5)                  -> "{0} is 5"
//
// A placeholder is {index[,alignment][:format]}. Formats of numbers: "n0"/"N2" (group separators
// and that many decimals), "d2"/"D2" (at least that many digits), "f1"/"F1" (fixed decimals),
// "x"/"X4" (hexadecimal), and patterns of '0', '#', ',' and '.' such as "00", "#,##0", "0.00".
// A positive alignment pads on the left to that width, a negative one on the right. The group
// separator is the comma (the game's texts are shown with the English digit grouping).
//
// Arguments: numbers, bool ("True"/"False"), characters, texts, enumerations (by name when
// DORVANI_ENUM_NAMES declares one, else their number) and anything with an operator<<.
//
// A malformed format never throws: each bad piece (a lone brace, an unclosed placeholder, a
// missing argument, an unknown number format) is logged once per call as an error and stays in
// the result as written, and the rest is formatted.
//
// Main thread only for the game; the scratch buffer is per thread so logging from a worker is safe.
#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "shell/EnumUtil.h"

// One formatting argument, captured by value.
class FormatArg {
public:
    enum class Kind { Signed, Unsigned, Float, Double, Text };

    FormatArg(bool value) : m_kind(Kind::Text), m_text(value ? "True" : "False") {}
    FormatArg(char value) : m_kind(Kind::Text), m_text(1, value) {}
    FormatArg(const char* value) : m_kind(Kind::Text), m_text(value ? value : "") {}
    FormatArg(std::string_view value) : m_kind(Kind::Text), m_text(value) {}
    FormatArg(const std::string& value) : m_kind(Kind::Text), m_text(value) {}
    FormatArg(std::string&& value) : m_kind(Kind::Text), m_text(std::move(value)) {}

    template <std::signed_integral T>
    requires(!std::same_as<T, char> && !std::same_as<T, bool>) FormatArg(T value)
        : m_kind(Kind::Signed), m_signed(value) {}

    template <std::unsigned_integral T>
    requires(!std::same_as<T, char> && !std::same_as<T, bool>) FormatArg(T value)
        : m_kind(Kind::Unsigned), m_unsigned(value) {}

    FormatArg(float value) : m_kind(Kind::Float), m_double(value) {}
    FormatArg(double value) : m_kind(Kind::Double), m_double(value) {}
    FormatArg(long double value) : m_kind(Kind::Double), m_double(static_cast<double>(value)) {}

    template <typename T>
    requires std::is_enum_v<T> FormatArg(T value) {
        if constexpr (NamedEnum<T>) {
            if (auto name = EnumUtil::Name(value); !name.empty()) {
                m_kind = Kind::Text;
                m_text = name;
                return;
            }
        }
        using U = std::underlying_type_t<T>;
        if constexpr (std::is_signed_v<U>) {
            m_kind = Kind::Signed;
            m_signed = static_cast<std::int64_t>(value);
        } else {
            m_kind = Kind::Unsigned;
            m_unsigned = static_cast<std::uint64_t>(value);
        }
    }

    // Anything else that can be written to a stream.
    template <typename T>
    requires(!std::is_arithmetic_v<T> && !std::is_enum_v<T> &&
             !std::convertible_to<const T&, std::string_view> &&
             requires(std::ostream & os, const T& v) { os << v; }) FormatArg(const T& value)
        : m_kind(Kind::Text) {
        std::ostringstream out;
        out << value;
        m_text = std::move(out).str();
    }

    Kind GetKind() const { return m_kind; }
    std::int64_t Signed() const { return m_signed; }
    std::uint64_t Unsigned() const { return m_unsigned; }
    double Double() const { return m_double; }
    const std::string& Text() const { return m_text; }

private:
    Kind m_kind = Kind::Text;
    std::int64_t m_signed = 0;
    std::uint64_t m_unsigned = 0;
    double m_double = 0;
    std::string m_text;
};

class StringUtil {
public:
    // Format(format, args array).
    static std::string Format(std::string_view format, std::span<const FormatArg> args);
    // A format without arguments: only doubled braces change.
    static std::string Format(std::string_view format) {
        return Format(format, std::span<const FormatArg>());
    }
    static std::string Format(std::string_view format, const std::vector<FormatArg>& args) {
        return Format(format, std::span<const FormatArg>(args));
    }
    static std::string Format(std::string_view format, std::initializer_list<FormatArg> args) {
        return Format(format, std::span<const FormatArg>(args.begin(), args.size()));
    }

    // Format(format, arg1, arg2, ...).
    template <typename... Args>
    requires(sizeof...(Args) > 0) static std::string Format(std::string_view format, const Args&... args) {
        const FormatArg list[] = {FormatArg(args)...};
        return Format(format, std::span<const FormatArg>(list));
    }

    // The default text of one argument, as {0} shows it.
    static std::string ToText(const FormatArg& arg);
};
