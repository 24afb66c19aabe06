#pragma once
// Little-endian writer over a fixed byte span (a packet buffer) or a growing vector, with the
// wire's text form (16-bit byte count, UTF-16LE bytes, 16-bit zero), 16-bit counted lists, OLE
// dates and float vectors. A write that does not fit (a full fixed buffer, a text or list too
// long for its 16-bit count) writes nothing and marks the writer failed; later writes are
// ignored, so callers check Ok() once at the end.
#include <bit>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "protocol/IXBinaryWritable.h"
#include "protocol/OleDate.h"
#include "protocol/XBinaryTraits.h"
#include "protocol/XVector.h"

class XBinaryWriter {
public:
    // Largest text byte count and list element count a 16-bit count can carry.
    static constexpr std::size_t MaxCount = 0xFFFF;

    // Appends to the vector, which grows as needed; Seek back to overwrite.
    explicit XBinaryWriter(std::vector<std::uint8_t>& growing);
    // Writes into the span; never beyond its end.
    explicit XBinaryWriter(std::span<std::uint8_t> fixed);

    bool Ok() const { return !m_failed; }
    bool Failed() const { return m_failed; }
    void Fail() { m_failed = true; }
    std::size_t Position() const { return m_pos; }
    // Bytes written so far, counted to the furthest position reached.
    std::size_t Size() const { return m_end; }
    // Moves the write position; beyond the bytes written so far fails.
    void Seek(std::size_t pos);

    void WriteByte(std::uint8_t v) { WriteLE(v); }
    void WriteSByte(std::int8_t v) { WriteLE(v); }
    void WriteBoolean(bool v) { WriteLE(static_cast<std::uint8_t>(v ? 1 : 0)); }
    void WriteInt16(std::int16_t v) { WriteLE(v); }
    void WriteUInt16(std::uint16_t v) { WriteLE(v); }
    void WriteInt32(std::int32_t v) { WriteLE(v); }
    void WriteUInt32(std::uint32_t v) { WriteLE(v); }
    void WriteInt64(std::int64_t v) { WriteLE(v); }
    void WriteUInt64(std::uint64_t v) { WriteLE(v); }
    void WriteSingle(float v) { WriteLE(v); }
    void WriteDouble(double v) { WriteLE(v); }
    void WriteBytes(std::span<const std::uint8_t> bytes);

    // The text form; the text is UTF-8 in the program.
    void Write(std::string_view str);
    // A moment outside the OLE range fails the writer: a reader could not take it back.
    void WriteDateTime(OleDate::TimePoint dt);
    void WriteVector(const XVector2& v) { WriteSingle(v.x), WriteSingle(v.y); }
    void WriteVector(const XVector3& v) { WriteSingle(v.x), WriteSingle(v.y), WriteSingle(v.z); }

    // 16-bit count, then each element in its own encoding.
    template <class T>
    void WriteList(const std::vector<T>& list);
    template <class T>
    void Write(const std::vector<T>& list) {
        WriteList(list);
    }

    // Field visitor: writes each field by its type (integers and floats by width, bool as a
    // byte, std::string as text, std::vector as a counted list, records through their field list
    // or their Write). Records declare `template <class IO> void Fields(IO& io)` and call
    // io(field, ...) in wire order; the same list is read by XBinaryReader.
    template <class... T>
    void operator()(const T&... fields) {
        (WriteField(fields), ...);
    }

    template <class T>
    void WriteField(const T& v);

private:
    template <class T>
    void WriteLE(T v);
    // Space for n bytes at the position, growing the vector if there is one; false when full.
    std::uint8_t* Reserve(std::size_t n);
    void Advance(std::size_t n);

    std::vector<std::uint8_t>* m_growing = nullptr;
    std::uint8_t* m_fixed = nullptr;
    std::size_t m_capacity = 0;
    std::size_t m_pos = 0;
    std::size_t m_end = 0;
    bool m_failed = false;
};

template <class T>
void XBinaryWriter::WriteLE(T v) {
    static_assert(std::is_arithmetic_v<T>);
    using U = std::conditional_t<
        sizeof(T) == 1, std::uint8_t,
        std::conditional_t<sizeof(T) == 2, std::uint16_t,
                           std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>>>;
    static_assert(sizeof(U) == sizeof(T));
    std::uint8_t* p = Reserve(sizeof(T));
    if (p == nullptr) return;
    U u;
    if constexpr (std::is_floating_point_v<T>) {
        static_assert(std::numeric_limits<T>::is_iec559);
        u = std::bit_cast<U>(v);
    } else {
        u = static_cast<U>(v);
    }
    for (std::size_t i = 0; i < sizeof(T); ++i) p[i] = static_cast<std::uint8_t>(u >> (8 * i));
    Advance(sizeof(T));
}

template <class T>
void XBinaryWriter::WriteList(const std::vector<T>& list) {
    if (m_failed) return;
    if (list.size() > MaxCount) {
        m_failed = true;
        return;
    }
    WriteUInt16(static_cast<std::uint16_t>(list.size()));
    if constexpr (std::is_same_v<T, std::uint8_t>) {
        WriteBytes(list);
    } else {
        for (const T& item : list) WriteField(item);
    }
}

template <class T>
void XBinaryWriter::WriteField(const T& v) {
    if constexpr (std::is_same_v<T, bool>) {
        WriteBoolean(v);
    } else if constexpr (std::is_enum_v<T>) {
        WriteLE(static_cast<std::underlying_type_t<T>>(v));
    } else if constexpr (std::is_arithmetic_v<T>) {
        WriteLE(v);
    } else if constexpr (std::is_same_v<T, std::string>) {
        Write(std::string_view{v});
    } else if constexpr (std::is_same_v<T, XVector2> || std::is_same_v<T, XVector3>) {
        WriteVector(v);
    } else if constexpr (std::is_same_v<T, OleDate::TimePoint>) {
        WriteDateTime(v);
    } else if constexpr (IsXBinaryList<T>::value) {
        WriteList(v);
    } else if constexpr (requires(T & t, XBinaryWriter & w) { t.Fields(w); }) {
        // The field list only reads the fields when visited by a writer.
        const_cast<T&>(v).Fields(*this);
    } else {
        static_assert(std::is_base_of_v<IXBinaryWritable, T>, "no wire encoding for this field type");
        v.Write(*this);
    }
}
