/*
 * Implements the reader's bounds-checked reads for byte views, texts, dates, vectors and counted
 * arrays. Each checks the shared failed flag and moves the position only on success; once the flag
 * is set, later reads return empty or zero values.
 */
#include "protocol/XBinaryReader.h"

#include "protocol/XBinaryText.h"

void XBinaryReader::Seek(std::size_t pos) {
    if (m_failed) return;
    // A position equal to the size is allowed and leaves the reader at its end.
    if (pos > m_data.size()) {
        m_failed = true;
        return;
    }
    m_pos = pos;
}

std::span<const std::uint8_t> XBinaryReader::ReadBytes(std::size_t count) {
    if (m_failed || count > Remaining()) {
        m_failed = true;
        return {};
    }
    // The view points into the caller's buffer, so it is valid only as long as that buffer.
    auto bytes = m_data.subspan(m_pos, count);
    m_pos += count;
    return bytes;
}

std::string XBinaryReader::ReadString() {
    const std::size_t count = ReadUInt16();
    // The count is in bytes and leaves out the two-byte terminator: "AB" has count 4 and takes 2 +
    // 4 + 2 = 8 bytes.
    if (m_failed || Remaining() < count + 2) {
        m_failed = true;
        return {};
    }
    std::string text = XBinaryText::DecodeUtf16LE(m_data.subspan(m_pos, count));
    m_pos += count + 2;
    return text;
}

OleDate::TimePoint XBinaryReader::ReadDateTime() {
    const double value = ReadDouble();
    if (m_failed) return {};
    auto when = OleDate::FromOADate(value);
    if (!when) {
        m_failed = true;
        return {};
    }
    return *when;
}

XVector2 XBinaryReader::ReadVector2() {
    XVector2 v;
    v.x = ReadSingle();
    v.y = ReadSingle();
    // If a later component is missing, the ones already read are dropped too.
    return m_failed ? XVector2{} : v;
}

XVector3 XBinaryReader::ReadVector3() {
    XVector3 v;
    v.x = ReadSingle();
    v.y = ReadSingle();
    v.z = ReadSingle();
    return m_failed ? XVector3{} : v;
}

std::vector<std::int32_t> XBinaryReader::ReadInt32Array(int count) {
    std::vector<std::int32_t> values;
    if (count <= 0 || m_failed) return values;
    // Dividing avoids overflow in count * 4 and rejects a large count before memory is allocated
    // for it.
    if (static_cast<std::size_t>(count) > Remaining() / 4) {
        m_failed = true;
        return values;
    }
    values.resize(static_cast<std::size_t>(count));
    for (auto& v : values) v = ReadInt32();
    return values;
}
