#pragma once
// The 14-byte packet header, always in the clear:
// len u16, pktId u16, packetNumbering i32, flags u8, key u32, crcCheck u8.
#include <cstdint>

#include "protocol/SimpleCrypt.h"
#include "protocol/XBinaryRecord.h"

class HEADER : public XBinaryRecord<HEADER> {
public:
    static constexpr int SIZE = 14;
    static constexpr int MAX_PACKET_SIZE = 8192;
    static constexpr int POS_LEN = 0;
    static constexpr int POS_PKT_ID = 2;
    // Highest message id either side accepts (the bound of both id tables).
    static constexpr int MAX_PACKET_ID = 691;
    static constexpr std::uint8_t FLAG_ENCRYPT = 0x01;

    std::uint16_t len = 0;
    std::uint16_t pktId = 0;
    std::int32_t packetNumbering = 0;
    std::uint8_t flags = 0;
    std::uint32_t key = 0;
    std::uint8_t crcCheck = SimpleCrypt::CheckByte;

    HEADER() = default;
    explicit HEADER(std::uint16_t id) : pktId(id) {}

    bool IsEncrypted() const { return (flags & FLAG_ENCRYPT) != 0; }
    void SetEncrypt(bool on) {
        flags = on ? static_cast<std::uint8_t>(flags | FLAG_ENCRYPT)
                   : static_cast<std::uint8_t>(flags & ~FLAG_ENCRYPT);
    }

    template <class IO>
    void Fields(IO& io) {
        io(len, pktId, packetNumbering, flags, key, crcCheck);
    }

    bool operator==(const HEADER&) const = default;
};
