#pragma once
// Packets on the wire: a HEADER in the clear, then the body, scrambled with the connection's
// private key XOR the packet's instant key. Assembling writes header and body into one fixed
// 8192-byte buffer; the read side cuts whole packets off the front of a receive buffer and
// unscrambles their bodies in place.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <type_traits>

#include "protocol/HEADER.h"
#include "protocol/IXBinaryWritable.h"

// Why a connection is closed because of what it received; the socket layer's own numbering.
enum class PacketCloseCode : int {
    receive_head_size_wrong = -3,  // a length outside 14..8192
    packet_id_invalid = -4,        // an id above the table's bound
    packet_parsing_error = -5,     // a body that did not parse to its exact length
};

// An assembled packet: the first `size` bytes of `stream` go to the socket; size 0 when the
// message did not fit a packet (nothing is to be sent).
struct AssembledBuffer {
    std::array<std::uint8_t, HEADER::MAX_PACKET_SIZE> stream{};
    int size = 0;

    std::span<const std::uint8_t> Bytes() const { return {stream.data(), static_cast<std::size_t>(size)}; }
};

// What the front of a receive buffer holds.
struct PacketCut {
    enum class Status {
        NeedMore,         // wait for more bytes; nothing consumed
        Packet,           // a whole packet of `length` bytes with id `pktId`
        HeadSizeWrong,    // close with receive_head_size_wrong and drop all buffered bytes
        PacketIdInvalid,  // close with packet_id_invalid; the packet's `length` bytes are consumed
    };
    Status status = Status::NeedMore;
    int length = 0;
    std::uint16_t pktId = 0;
};

class PacketAssembler {
public:
    // Header (scrambled flag set, the given instant key and number), body, length patched in,
    // body scrambled. False, with out.size 0, when the message does not fit 8192 bytes.
    static bool AssemblePacket(AssembledBuffer& out, std::uint16_t pktId, std::int32_t packetNumbering,
                               std::uint32_t privateKey, const IXBinaryWritable& pkt,
                               std::uint32_t instantKey);
    // The same with a fresh random instant key.
    static bool AssemblePacket(AssembledBuffer& out, std::uint16_t pktId, std::int32_t packetNumbering,
                               std::uint32_t privateKey, const IXBinaryWritable& pkt);
    // Typed ids: C2S for the client's requests, S2C for a server's messages.
    template <class Id>
    requires std::is_enum_v<Id>
    static bool AssemblePacket(AssembledBuffer& out, Id pktId, std::int32_t packetNumbering,
                               std::uint32_t privateKey, const IXBinaryWritable& pkt) {
        return AssemblePacket(out, static_cast<std::uint16_t>(pktId), packetNumbering, privateKey, pkt);
    }

    // A message that names its own id (every CS_ and SC_ type), with a random instant key.
    template <class Msg>
    requires std::is_base_of_v<IXBinaryWritable, Msg> && requires { Msg::Id; }
    static bool AssembleMessage(AssembledBuffer& out, const Msg& msg, std::int32_t packetNumbering,
                                std::uint32_t privateKey) {
        return AssemblePacket(out, static_cast<std::uint16_t>(Msg::Id), packetNumbering, privateKey, msg);
    }

    // Steps 1-3 of the read step plus the id bound: whether a whole packet lies at the front.
    static PacketCut CutPacket(std::span<const std::uint8_t> buffered);

    // Reads the header of a whole packet and, when its body is flagged, unscrambles the body (the
    // header's len - 14 bytes behind it) in place with the private key and the header's instant
    // key. Give it a packet CutPacket found whole.
    static HEADER OpenPacket(std::span<std::uint8_t> packet, std::uint32_t privateKey);
    // The header alone, without touching the body; empty when fewer than 14 bytes are given.
    static std::optional<HEADER> ReadHeader(std::span<const std::uint8_t> packet);
};
