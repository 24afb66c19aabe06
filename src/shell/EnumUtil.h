#pragma once
// Enumeration names for printing and parsing.
//
// An enumeration becomes printable by name (StringUtil::Format, DebugUtil) and parsable
// (EnumUtil::Parse) once its names are declared, at global namespace scope, right after it:
//
//     enum class POPUP_TYPE { MSGBOX, LOADING, SPIN, __MAX__ };
//     DORVANI_ENUM_NAMES(POPUP_TYPE, MSGBOX, LOADING, SPIN, __MAX__)
//
//     struct MarkerCom { enum class MarkerState { Wait, Idle, Moving, Goal }; ... };
//     DORVANI_ENUM_NAMES(MarkerCom::MarkerState, Wait, Idle, Moving, Goal)
//
// Enumerators may carry any values (C2S message ids, gaps, negatives): the macro pairs each
// listed enumerator with its own spelling, so only the listed ones have names. Up to 1,000
// enumerators per list. Where the macro does not fit, specialise the trait by hand:
//
//     template <> struct EnumNames<C2S> {
//         static constexpr EnumEntry<C2S> entries[] = {{C2S::CS_LOGIN_REQ, "CS_LOGIN_REQ"}, ...};
//     };
//
// Parsing: `EnumUtil::Parse<T>(text)` → std::optional<T> (std::nullopt for a name that is not an
// enumerator of T: exact, case-sensitive). `EnumUtil::ParseOrThrow<T>(text)` raises
// std::invalid_argument instead, for callers inside a parser that turns errors into a result at
// its own boundary; frame callbacks and message handlers use `Parse`.
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

template <typename T>
struct EnumEntry {
    T value;
    std::string_view name;
};

// Specialised for each enumeration that has names (see DORVANI_ENUM_NAMES).
template <typename T>
struct EnumNames;

template <typename T>
concept NamedEnum = std::is_enum_v<T> && requires {
    { EnumNames<T>::entries[0].name } -> std::convertible_to<std::string_view>;
};

// --- the macro --------------------------------------------------------------------------------
#define DORVANI_ENUM_PARENS ()
#define DORVANI_ENUM_EXPAND(...) \
    DORVANI_ENUM_EXPAND5(DORVANI_ENUM_EXPAND5(DORVANI_ENUM_EXPAND5(DORVANI_ENUM_EXPAND5(__VA_ARGS__))))
#define DORVANI_ENUM_EXPAND5(...) \
    DORVANI_ENUM_EXPAND4(DORVANI_ENUM_EXPAND4(DORVANI_ENUM_EXPAND4(DORVANI_ENUM_EXPAND4(__VA_ARGS__))))
#define DORVANI_ENUM_EXPAND4(...) \
    DORVANI_ENUM_EXPAND3(DORVANI_ENUM_EXPAND3(DORVANI_ENUM_EXPAND3(DORVANI_ENUM_EXPAND3(__VA_ARGS__))))
#define DORVANI_ENUM_EXPAND3(...) \
    DORVANI_ENUM_EXPAND2(DORVANI_ENUM_EXPAND2(DORVANI_ENUM_EXPAND2(DORVANI_ENUM_EXPAND2(__VA_ARGS__))))
#define DORVANI_ENUM_EXPAND2(...) \
    DORVANI_ENUM_EXPAND1(DORVANI_ENUM_EXPAND1(DORVANI_ENUM_EXPAND1(DORVANI_ENUM_EXPAND1(__VA_ARGS__))))
#define DORVANI_ENUM_EXPAND1(...) __VA_ARGS__
#define DORVANI_ENUM_FOR_EACH(type, ...) \
    __VA_OPT__(DORVANI_ENUM_EXPAND(DORVANI_ENUM_FOR_EACH_STEP(type, __VA_ARGS__)))
#define DORVANI_ENUM_FOR_EACH_STEP(type, first, ...) \
    EnumEntry<type>{type::first, #first},            \
        __VA_OPT__(DORVANI_ENUM_FOR_EACH_AGAIN DORVANI_ENUM_PARENS(type, __VA_ARGS__))
#define DORVANI_ENUM_FOR_EACH_AGAIN() DORVANI_ENUM_FOR_EACH_STEP

#define DORVANI_ENUM_NAMES(type, ...)                                                            \
    template <>                                                                                  \
    struct EnumNames<type> {                                                                     \
        static constexpr EnumEntry<type> entries[] = {DORVANI_ENUM_FOR_EACH(type, __VA_ARGS__)}; \
    };

class EnumUtil {
public:
    // The name of `value`, or the empty view when the value has no listed name.
    template <NamedEnum T>
    static std::string_view Name(T value) {
        for (const auto& entry : EnumNames<T>::entries) {
            if (entry.value == value) return entry.name;
        }
        return {};
    }

    // The value whose name equals `text` exactly, or std::nullopt.
    template <NamedEnum T>
    static std::optional<T> Parse(std::string_view text) {
        for (const auto& entry : EnumNames<T>::entries) {
            if (entry.name == text) return entry.value;
        }
        return std::nullopt;
    }

    // As Parse, but an unknown name raises std::invalid_argument naming the text.
    template <NamedEnum T>
    static T ParseOrThrow(std::string_view text) {
        if (auto value = Parse<T>(text)) return *value;
        throw std::invalid_argument("Unknown enumeration name: \"" + std::string(text) + "\"");
    }

    // The number of named enumerators of T.
    template <NamedEnum T>
    static constexpr std::size_t Count() {
        return std::size(EnumNames<T>::entries);
    }
};
