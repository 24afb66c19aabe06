/*
 * Each write takes room with Reserve, fills it and then calls Advance, so a refused write leaves
 * both position and bytes alone. Seek allows earlier bytes to be overwritten, while m_end keeps
 * the furthest position reached. Once m_failed is set nothing here clears it.
 */
#include "protocol/XBinaryWriter.h"

#include <cstring>

#include "protocol/XBinaryText.h"

XBinaryWriter::XBinaryWriter(std::vector<std::uint8_t>& growing)
    : m_growing(&growing), m_capacity(growing.max_size()), m_pos(growing.size()), m_end(growing.size()) {}

XBinaryWriter::XBinaryWriter(std::span<std::uint8_t> fixed)
    : m_fixed(fixed.data()), m_capacity(fixed.size()) {}

void XBinaryWriter::Seek(std::size_t pos) {
    if (m_failed) return;
    if (pos > m_end) {
        m_failed = true;
        return;
    }
    m_pos = pos;
}

std::uint8_t* XBinaryWriter::Reserve(std::size_t n) {
    if (m_failed) return nullptr;
    // Subtracting keeps the test from overflowing, as m_pos + n could; m_pos never exceeds
    // m_capacity.
    if (n > m_capacity - m_pos) {
        m_failed = true;
        return nullptr;
    }
    if (m_growing != nullptr) {
        // Resizing may move the storage, so the returned pointer holds only until the next
        // Reserve.
        if (m_pos + n > m_growing->size()) m_growing->resize(m_pos + n);
        return m_growing->data() + m_pos;
    }
    return m_fixed + m_pos;
}

void XBinaryWriter::Advance(std::size_t n) {
    m_pos += n;
    if (m_pos > m_end) m_end = m_pos;
}

void XBinaryWriter::WriteBytes(std::span<const std::uint8_t> bytes) {
    std::uint8_t* p = Reserve(bytes.size());
    if (p == nullptr) return;
    if (!bytes.empty()) std::memcpy(p, bytes.data(), bytes.size());
    Advance(bytes.size());
}

void XBinaryWriter::Write(std::string_view str) {
    if (m_failed) return;
    const std::size_t count = XBinaryText::Utf16ByteCount(str);
    // The count is 16 bits; a longer text would desynchronise every field behind it.
    if (count > MaxCount) {
        m_failed = true;
        return;
    }
    // One reservation covers count, text and terminator, so a text is never half written. "Hi" has
    // count 4 and takes 8 bytes: 04 00 48 00 69 00 00 00.
    std::uint8_t* p = Reserve(2 + count + 2);
    if (p == nullptr) return;
    p[0] = static_cast<std::uint8_t>(count & 0xFF);
    p[1] = static_cast<std::uint8_t>(count >> 8);
    XBinaryText::EncodeUtf16LE(str, p + 2);
    p[2 + count] = 0;
    p[3 + count] = 0;
    Advance(2 + count + 2);
}

void XBinaryWriter::WriteDateTime(OleDate::TimePoint dt) {
    if (m_failed) return;
    if (!OleDate::InRange(dt)) {
        m_failed = true;
        return;
    }
    WriteDouble(OleDate::ToOADate(dt));
}
