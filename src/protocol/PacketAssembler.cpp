/*
 * Builds outgoing packets and takes incoming ones apart. Sending writes header and body in the
 * clear, patches the length, then scrambles the body; receiving runs CutPacket to find a whole
 * packet, then OpenPacket to unscramble it in place.
 */
#include "protocol/PacketAssembler.h"

#include "protocol/SimpleCrypt.h"
#include "protocol/XBinaryReader.h"
#include "protocol/XBinaryWriter.h"

bool PacketAssembler::AssemblePacket(AssembledBuffer& out, std::uint16_t pktId, std::int32_t packetNumbering,
                                     std::uint32_t privateKey, const IXBinaryWritable& pkt,
                                     std::uint32_t instantKey) {
    // Cleared first, so a message that does not fit leaves Bytes() empty.
    out.size = 0;
    XBinaryWriter bw{std::span<std::uint8_t>{out.stream}};
    HEADER header(pktId);
    header.packetNumbering = packetNumbering;
    header.SetEncrypt(true);
    header.key = instantKey;
    header.Write(bw);
    pkt.Write(bw);
    if (!bw.Ok()) return false;

    // Must be taken before Seek moves the position; it is at most 8192, so 16 bits hold it.
    const auto len = static_cast<std::uint16_t>(bw.Position());
    header.len = len;
    bw.Seek(HEADER::POS_LEN);
    bw.WriteUInt16(len);
    SimpleCrypt::Encrypt(privateKey, header.key, out.stream, len - HEADER::SIZE, HEADER::SIZE);
    out.size = len;
    return true;
}

bool PacketAssembler::AssemblePacket(AssembledBuffer& out, std::uint16_t pktId, std::int32_t packetNumbering,
                                     std::uint32_t privateKey, const IXBinaryWritable& pkt) {
    return AssemblePacket(out, pktId, packetNumbering, privateKey, pkt, SimpleCrypt::GetRandomKey());
}

PacketCut PacketAssembler::CutPacket(std::span<const std::uint8_t> buffered) {
    PacketCut cut;
    if (buffered.size() < 2) return cut;
    const int len = buffered[0] | (buffered[1] << 8);
    // Tested before waiting for the rest, since a length above 8192 could otherwise keep the
    // connection waiting. The bytes 10 00 (hex) give 16, a 2-byte body.
    if (len < HEADER::SIZE || len > HEADER::MAX_PACKET_SIZE) {
        cut.status = PacketCut::Status::HeadSizeWrong;
        return cut;
    }
    if (buffered.size() < static_cast<std::size_t>(len)) return cut;
    cut.length = len;
    cut.pktId =
        static_cast<std::uint16_t>(buffered[HEADER::POS_PKT_ID] | (buffered[HEADER::POS_PKT_ID + 1] << 8));
    // length is already set, so a packet with a bad id can still be dropped whole.
    cut.status =
        cut.pktId > HEADER::MAX_PACKET_ID ? PacketCut::Status::PacketIdInvalid : PacketCut::Status::Packet;
    return cut;
}

std::optional<HEADER> PacketAssembler::ReadHeader(std::span<const std::uint8_t> packet) {
    XBinaryReader br(packet);
    HEADER header;
    header.Read(br);
    if (!br.Ok()) return std::nullopt;
    return header;
}

HEADER PacketAssembler::OpenPacket(std::span<std::uint8_t> packet, std::uint32_t privateKey) {
    // A failed read gives a default header with no flag set, so the body is left alone.
    HEADER header = ReadHeader(packet).value_or(HEADER{});
    // The body is what the header's length says, so a caller handing a longer span (the rest of
    // a receive buffer) cannot change the scramble.
    if (header.IsEncrypted() && header.len > HEADER::SIZE && header.len <= packet.size()) {
        // The flag in the buffer stays set, so open a packet only once: a second call would
        // scramble the body again.
        SimpleCrypt::Scramble(privateKey, header.key,
                              packet.subspan(HEADER::SIZE, header.len - HEADER::SIZE));
    }
    return header;
}
