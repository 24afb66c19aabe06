#pragma once
// Records to and from XML: the document element is named after the record type, each declared
// field is a child element of the same name holding its value as text (numbers in decimal),
// children match by name in any order, missing ones leave the field as it was, unknown ones are
// ignored. A record declares its fields once, at global namespace scope:
//
//     struct ConfigXmlData { std::string CdnUrl; int PacketVersion = 0; ... };
//     DORVANI_XML_RECORD(ConfigXmlData, CdnUrl, PacketVersion, ...)
//
//     ConfigXmlData data;
//     std::string error;
//     if (!XmlHelpers::DeserializeObject(text, data, &error)) DebugUtil::Error("Status file: {0}", error);
//
// The document element of a nested type is its last name ("ConfigManager::ConfigXmlData" reads
// "<ConfigXmlData>"). Field types: texts, bool, every integer and floating type, enumerations with
// DORVANI_ENUM_NAMES (by name), other declared records (as nested elements) and the
// Serializable* collections. An unreadable text, a wrong document element or a value that does
// not read as its field's type is an error: DeserializeObject returns false, says why in *error,
// and leaves the record untouched. No document type definitions or external entities are read.
#include <charconv>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>

#include <pugixml.hpp>

#include "shell/EnumUtil.h"

template <typename T>
struct XmlRecord;  // specialised by DORVANI_XML_RECORD

template <typename T, typename F>
struct XmlField {
    std::string_view name;
    F T::*member;
};

namespace XmlDetail {

template <typename T, typename F>
constexpr XmlField<T, F> MakeField(std::string_view name, F T::*member) {
    return {name, member};
}

constexpr std::string_view LastName(std::string_view qualified) {
    const auto pos = qualified.rfind("::");
    return pos == std::string_view::npos ? qualified : qualified.substr(pos + 2);
}

// Outside text as it may appear in an error: a short prefix, cut on a character boundary, with
// the full length when it was cut (a downloaded file may hold megabytes in one field).
std::string Excerpt(std::string_view text);

// Number and flag texts, strict: surrounding white space is allowed, anything else is an error.
bool ParseSigned(std::string_view text, std::int64_t min, std::int64_t max, std::int64_t& out);
bool ParseUnsigned(std::string_view text, std::uint64_t max, std::uint64_t& out);
bool ParseDouble(std::string_view text, double& out);
bool ParseBool(std::string_view text, bool& out);
std::string FormatDouble(double value, bool single);

}  // namespace XmlDetail

template <typename T>
concept XmlRecordType = requires {
    XmlRecord<T>::Name;
    XmlRecord<T>::Fields;
};

template <typename T>
concept XmlSelfSerializing = requires(const T& c, T& m, pugi::xml_node node, std::string& error) {
    { T::XmlName } -> std::convertible_to<std::string_view>;
    c.WriteXml(node);
    { m.ReadXml(node, error) } -> std::same_as<bool>;
};

// How one value lives in an element: the element's name when it stands alone, and its content.
template <typename T>
struct XmlCodec;

template <>
struct XmlCodec<std::string> {
    static constexpr std::string_view Name = "string";
    static void Write(pugi::xml_node node, const std::string& v) { node.text().set(v.c_str()); }
    static bool Read(pugi::xml_node node, std::string& v, std::string&) {
        v = node.text().get();
        return true;
    }
};

template <>
struct XmlCodec<bool> {
    static constexpr std::string_view Name = "boolean";
    static void Write(pugi::xml_node node, bool v) { node.text().set(v ? "true" : "false"); }
    static bool Read(pugi::xml_node node, bool& v, std::string& error) {
        if (XmlDetail::ParseBool(node.text().get(), v)) return true;
        error = "<" + XmlDetail::Excerpt(node.name()) + "> is not true or false: \"" +
                XmlDetail::Excerpt(node.text().get()) + "\"";
        return false;
    }
};

template <std::integral T>
requires(!std::same_as<T, bool> && !std::same_as<T, char>) struct XmlCodec<T> {
    static constexpr std::string_view Name = [] {
        if constexpr (std::is_signed_v<T>) {
            if constexpr (sizeof(T) == 1)
                return "byte";
            else if constexpr (sizeof(T) == 2)
                return "short";
            else if constexpr (sizeof(T) == 4)
                return "int";
            else
                return "long";
        } else {
            if constexpr (sizeof(T) == 1)
                return "unsignedByte";
            else if constexpr (sizeof(T) == 2)
                return "unsignedShort";
            else if constexpr (sizeof(T) == 4)
                return "unsignedInt";
            else
                return "unsignedLong";
        }
    }();
    static void Write(pugi::xml_node node, T v) { node.text().set(std::to_string(v).c_str()); }
    static bool Read(pugi::xml_node node, T& v, std::string& error) {
        const std::string_view text = node.text().get();
        if constexpr (std::is_signed_v<T>) {
            std::int64_t value = 0;
            if (XmlDetail::ParseSigned(text, std::numeric_limits<T>::min(), std::numeric_limits<T>::max(),
                                       value)) {
                v = static_cast<T>(value);
                return true;
            }
        } else {
            std::uint64_t value = 0;
            if (XmlDetail::ParseUnsigned(text, std::numeric_limits<T>::max(), value)) {
                v = static_cast<T>(value);
                return true;
            }
        }
        error = "<" + XmlDetail::Excerpt(node.name()) + "> is not a number of its type: \"" +
                XmlDetail::Excerpt(text) + "\"";
        return false;
    }
};

template <std::floating_point T>
struct XmlCodec<T> {
    static constexpr std::string_view Name = sizeof(T) == 4 ? "float" : "double";
    static void Write(pugi::xml_node node, T v) {
        node.text().set(XmlDetail::FormatDouble(static_cast<double>(v), sizeof(T) == 4).c_str());
    }
    static bool Read(pugi::xml_node node, T& v, std::string& error) {
        double value = 0;
        if (XmlDetail::ParseDouble(node.text().get(), value)) {
            v = static_cast<T>(value);
            return true;
        }
        error = "<" + XmlDetail::Excerpt(node.name()) + "> is not a number: \"" +
                XmlDetail::Excerpt(node.text().get()) + "\"";
        return false;
    }
};

template <NamedEnum T>
struct XmlCodec<T> {
    static constexpr std::string_view Name = "value";
    static void Write(pugi::xml_node node, T v) { node.text().set(std::string(EnumUtil::Name(v)).c_str()); }
    static bool Read(pugi::xml_node node, T& v, std::string& error) {
        if (auto value = EnumUtil::Parse<T>(node.text().get())) {
            v = *value;
            return true;
        }
        error = "<" + XmlDetail::Excerpt(node.name()) + "> holds an unknown name: \"" +
                XmlDetail::Excerpt(node.text().get()) + "\"";
        return false;
    }
};

template <XmlRecordType T>
struct XmlCodec<T> {
    static constexpr std::string_view Name = XmlRecord<T>::Name;
    static void Write(pugi::xml_node node, const T& v) {
        std::apply(
            [&](const auto&... field) {
                (XmlCodec<std::remove_cvref_t<decltype(v.*(field.member))>>::Write(
                     node.append_child(std::string(field.name).c_str()), v.*(field.member)),
                 ...);
            },
            XmlRecord<T>::Fields);
    }
    static bool Read(pugi::xml_node node, T& v, std::string& error) {
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
            if (child.type() != pugi::node_element) continue;
            const std::string_view name = child.name();
            bool ok = true;
            auto readOne = [&](const auto& field) {
                if (!ok || field.name != name) return;
                using F = std::remove_cvref_t<decltype(v.*(field.member))>;
                ok = XmlCodec<F>::Read(child, v.*(field.member), error);
            };
            std::apply([&](const auto&... field) { (readOne(field), ...); }, XmlRecord<T>::Fields);
            if (!ok) return false;
        }
        return true;
    }
};

template <XmlSelfSerializing T>
struct XmlCodec<T> {
    static constexpr std::string_view Name = T::XmlName;
    static void Write(pugi::xml_node node, const T& v) { v.WriteXml(node); }
    static bool Read(pugi::xml_node node, T& v, std::string& error) { return v.ReadXml(node, error); }
};

template <typename T>
concept XmlValue = requires {
    XmlCodec<T>::Name;
};

class XmlHelpers {
public:
    // Reads one T from the text (see the top of this file). False, with the reason in *error,
    // when the text does not read; the record is then left as it was.
    template <XmlValue T>
    static bool DeserializeObject(std::string_view xml, T& record, std::string* error = nullptr) {
        std::string why;
        pugi::xml_document doc;
        if (!Load(xml, doc, why)) return Fail(error, why);
        const pugi::xml_node root = doc.document_element();
        if (std::string_view(root.name()) != XmlCodec<T>::Name) {
            return Fail(error, "the document element is <" + XmlDetail::Excerpt(root.name()) + ">, not <" +
                                   std::string(XmlCodec<T>::Name) + ">");
        }
        T copy = record;
        if (!XmlCodec<T>::Read(root, copy, why)) return Fail(error, why);
        record = std::move(copy);
        return true;
    }

    // The record as an XML document, UTF-8.
    template <XmlValue T>
    static std::string SerializeToString(const T& record) {
        pugi::xml_document doc;
        pugi::xml_node root = doc.append_child(std::string(XmlCodec<T>::Name).c_str());
        XmlCodec<T>::Write(root, record);
        return Save(doc);
    }

    // Writes the record's document to the file, UTF-8; the file is replaced in one step.
    template <XmlValue T>
    static bool SerializeObject(const std::filesystem::path& fileName, const T& record) {
        return WriteFile(fileName, SerializeToString(record));
    }

    // The element's first child element, or an empty node.
    static pugi::xml_node FirstElement(pugi::xml_node node);

private:
    static bool Load(std::string_view xml, pugi::xml_document& doc, std::string& error);
    static std::string Save(const pugi::xml_document& doc);
    static bool WriteFile(const std::filesystem::path& fileName, const std::string& text);
    static bool Fail(std::string* error, const std::string& why);
};

// --- the record macro -------------------------------------------------------------------------
#define DORVANI_XML_PARENS ()
#define DORVANI_XML_EXPAND(...) \
    DORVANI_XML_EXPAND3(DORVANI_XML_EXPAND3(DORVANI_XML_EXPAND3(DORVANI_XML_EXPAND3(__VA_ARGS__))))
#define DORVANI_XML_EXPAND3(...) \
    DORVANI_XML_EXPAND2(DORVANI_XML_EXPAND2(DORVANI_XML_EXPAND2(DORVANI_XML_EXPAND2(__VA_ARGS__))))
#define DORVANI_XML_EXPAND2(...) \
    DORVANI_XML_EXPAND1(DORVANI_XML_EXPAND1(DORVANI_XML_EXPAND1(DORVANI_XML_EXPAND1(__VA_ARGS__))))
#define DORVANI_XML_EXPAND1(...) __VA_ARGS__
#define DORVANI_XML_FOR_EACH(type, ...) \
    __VA_OPT__(DORVANI_XML_EXPAND(DORVANI_XML_FOR_EACH_STEP(type, __VA_ARGS__)))
#define DORVANI_XML_FOR_EACH_STEP(type, first, ...) \
    XmlDetail::MakeField(#first, &type::first)      \
        __VA_OPT__(, DORVANI_XML_FOR_EACH_AGAIN DORVANI_XML_PARENS(type, __VA_ARGS__))
#define DORVANI_XML_FOR_EACH_AGAIN() DORVANI_XML_FOR_EACH_STEP

#define DORVANI_XML_RECORD(type, ...)                                                            \
    template <>                                                                                  \
    struct XmlRecord<type> {                                                                     \
        static constexpr std::string_view Name = XmlDetail::LastName(#type);                     \
        static constexpr auto Fields = std::make_tuple(DORVANI_XML_FOR_EACH(type, __VA_ARGS__)); \
    };
