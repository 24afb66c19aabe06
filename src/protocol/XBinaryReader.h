#pragma once
// Little-endian reader over a byte span, the mirror of XBinaryWriter. It never reads outside the
// span: reading past the end, a text or list whose count runs past the end, or a date out of
// range marks the reader failed, yields zero or empty values from then on and does not move.
// A caller reads a whole message and checks Ok() (and, for a message body, AtEnd()) once.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "protocol/IXBinaryReadable.h"
#include "protocol/OleDate.h"
#include "protocol/XBinaryTraits.h"
#include "protocol/XVector.h"

class XBinaryReader {
public:
    explicit XBinaryReader(std::span<const std::uint8_t> data) : m_data(data) {}

    bool Ok() const { return !m_failed; }
    bool Failed() const { return m_failed; }
    void Fail() { m_failed = true; }
    std::size_t Position() const { return m_pos; }
    std::size_t Remaining() const { return m_data.size() - m_pos; }
    bool AtEnd() const { return m_pos == m_data.size(); }
    // Moves the read position; beyond the end fails.
    void Seek(std::size_t pos);

    std::uint8_t ReadByte() { return ReadLE<std::uint8_t>(); }
    std::int8_t ReadSByte() { return ReadLE<std::int8_t>(); }
    // Any non-zero byte is true.
    bool ReadBoolean() { return ReadLE<std::uint8_t>() != 0; }
    std::int16_t ReadInt16() { return ReadLE<std::int16_t>(); }
    std::uint16_t ReadUInt16() { return ReadLE<std::uint16_t>(); }
    std::int32_t ReadInt32() { return ReadLE<std::int32_t>(); }
    std::uint32_t ReadUInt32() { return ReadLE<std::uint32_t>(); }
    std::int64_t ReadInt64() { return ReadLE<std::int64_t>(); }
    std::uint64_t ReadUInt64() { return ReadLE<std::uint64_t>(); }
    float ReadSingle() { return ReadLE<float>(); }
    double ReadDouble() { return ReadLE<double>(); }
    // A view of the next `count` bytes (empty and failed when fewer remain).
    std::span<const std::uint8_t> ReadBytes(std::size_t count);

    // The text form, as UTF-8; the terminator is skipped without looking at it.
    std::string ReadString();
    OleDate::TimePoint ReadDateTime();
    XVector2 ReadVector2();
    XVector3 ReadVector3();

    // 16-bit count, then that many elements, each read fresh in wire order.
    template <class T>
    std::vector<T> ReadList();
    std::vector<std::uint8_t> ReadByteList() { return ReadList<std::uint8_t>(); }
    std::vector<std::int16_t> ReadShortList() { return ReadList<std::int16_t>(); }
    std::vector<std::int32_t> ReadInt32List() { return ReadList<std::int32_t>(); }
    std::vector<std::uint32_t> ReadUInt32List() { return ReadList<std::uint32_t>(); }
    std::vector<std::int64_t> ReadInt64List() { return ReadList<std::int64_t>(); }
    // `count` 32-bit values with no count on the wire; 0 or less reads nothing.
    std::vector<std::int32_t> ReadInt32Array(int count);

    // Field visitor, the mirror of XBinaryWriter::operator().
    template <class... T>
    void operator()(T&... fields) {
        (ReadField(fields), ...);
    }

    template <class T>
    void ReadField(T& v);

private:
    template <class T>
    T ReadLE();

    std::span<const std::uint8_t> m_data;
    std::size_t m_pos = 0;
    bool m_failed = false;
};

template <class T>
T XBinaryReader::ReadLE() {
    static_assert(std::is_arithmetic_v<T>);
    using U = std::conditional_t<
        sizeof(T) == 1, std::uint8_t,
        std::conditional_t<sizeof(T) == 2, std::uint16_t,
                           std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>>>;
    if (m_failed || Remaining() < sizeof(T)) {
        m_failed = true;
        return T{};
    }
    U u = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i)
        u |= static_cast<U>(static_cast<U>(m_data[m_pos + i]) << (8 * i));
    m_pos += sizeof(T);
    if constexpr (std::is_floating_point_v<T>) {
        return std::bit_cast<T>(u);
    } else {
        return static_cast<T>(u);
    }
}

template <class T>
std::vector<T> XBinaryReader::ReadList() {
    const std::size_t count = ReadUInt16();
    std::vector<T> list;
    if (m_failed) return list;
    if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T>) {
        if (count > Remaining() / sizeof(T)) {
            m_failed = true;
            return list;
        }
    } else if (count > Remaining()) {
        // Every record takes at least one byte; a count beyond the bytes left is a lie.
        m_failed = true;
        return list;
    }
    // Grown as elements arrive: a lying count costs no more memory than the bytes really hold.
    list.reserve(count < 64 ? count : 64);
    for (std::size_t i = 0; i < count; ++i) {
        ReadField(list.emplace_back());
        if (m_failed) return {};
    }
    return list;
}

template <class T>
void XBinaryReader::ReadField(T& v) {
    if constexpr (std::is_same_v<T, bool>) {
        v = ReadBoolean();
    } else if constexpr (std::is_enum_v<T>) {
        v = static_cast<T>(ReadLE<std::underlying_type_t<T>>());
    } else if constexpr (std::is_arithmetic_v<T>) {
        v = ReadLE<T>();
    } else if constexpr (std::is_same_v<T, std::string>) {
        v = ReadString();
    } else if constexpr (std::is_same_v<T, XVector2>) {
        v = ReadVector2();
    } else if constexpr (std::is_same_v<T, XVector3>) {
        v = ReadVector3();
    } else if constexpr (std::is_same_v<T, OleDate::TimePoint>) {
        v = ReadDateTime();
    } else if constexpr (IsXBinaryList<T>::value) {
        v = ReadList<typename T::value_type>();
    } else if constexpr (requires(T & t, XBinaryReader & r) { t.Fields(r); }) {
        v.Fields(*this);
    } else {
        static_assert(std::is_base_of_v<IXBinaryReadable, T>, "no wire encoding for this field type");
        v.Read(*this);
    }
}
