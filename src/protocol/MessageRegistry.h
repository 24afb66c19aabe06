#pragma once
// From a message id to its message type: every alternative of Variant is a message with a
// static `Id`, and the registry parses a body into the alternative registered for an id. The
// client uses it over S2CMessage, a server over C2SMessage; a dispatcher then visits the
// variant (std::visit) to reach one handler per message type.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <utility>
#include <variant>

#include "protocol/HEADER.h"
#include "protocol/PacketAssembler.h"
#include "protocol/XBinaryRecord.h"

enum class PacketStatus {
    NeedMore,         // nothing consumed; wait for more bytes
    Ok,               // `message` holds the parsed message
    Unregistered,     // an id in range with no message type: report and drop; the connection stays open
    HeadSizeWrong,    // close with receive_head_size_wrong and drop every buffered byte
    PacketIdInvalid,  // close with packet_id_invalid
    ParsingError,     // close with packet_parsing_error: the body did not parse to its exact length
};

template <class Variant>
struct PacketRead {
    PacketStatus status = PacketStatus::NeedMore;
    // Bytes to drop from the front of the receive buffer: 0 while waiting, -1 when everything
    // buffered is to be dropped (HeadSizeWrong), otherwise the packet's length.
    int consumed = 0;
    // The packet's header (meaningless for NeedMore and HeadSizeWrong).
    HEADER header;
    std::optional<Variant> message;

    // The code to close the connection with, if the packet calls for it.
    std::optional<PacketCloseCode> CloseCode() const {
        switch (status) {
            case PacketStatus::HeadSizeWrong:
                return PacketCloseCode::receive_head_size_wrong;
            case PacketStatus::PacketIdInvalid:
                return PacketCloseCode::packet_id_invalid;
            case PacketStatus::ParsingError:
                return PacketCloseCode::packet_parsing_error;
            default:
                return std::nullopt;
        }
    }
};

template <class IdEnum, class Variant>
class MessageRegistry {
public:
    static constexpr std::size_t Slots = HEADER::MAX_PACKET_ID + 1;

    static constexpr bool IsRegistered(int id) {
        return id >= 0 && static_cast<std::size_t>(id) < Slots &&
               Table[static_cast<std::size_t>(id)] != nullptr;
    }

    // Parses a body into the message registered for `id`: Ok, Unregistered or ParsingError.
    static PacketStatus Parse(int id, std::span<const std::uint8_t> body, std::optional<Variant>& out) {
        out.reset();
        if (!IsRegistered(id)) return PacketStatus::Unregistered;
        return Table[static_cast<std::size_t>(id)](body, out) ? PacketStatus::Ok : PacketStatus::ParsingError;
    }

    // One whole packet (as CutPacket found it): checks the id, unscrambles the body in place when
    // flagged, and parses it to exactly its length. An unregistered id leaves the body untouched.
    static PacketRead<Variant> ReadPacket(std::span<std::uint8_t> packet, std::uint32_t privateKey) {
        PacketRead<Variant> read;
        read.consumed = static_cast<int>(packet.size());
        const auto header = PacketAssembler::ReadHeader(packet);
        if (!header || header->len != packet.size()) {
            read.status = PacketStatus::HeadSizeWrong;
            read.consumed = -1;
            return read;
        }
        read.header = *header;
        if (header->pktId > HEADER::MAX_PACKET_ID) {
            read.status = PacketStatus::PacketIdInvalid;
            return read;
        }
        if (!IsRegistered(header->pktId)) {
            read.status = PacketStatus::Unregistered;
            return read;
        }
        PacketAssembler::OpenPacket(packet, privateKey);
        read.status = Parse(header->pktId, packet.subspan(HEADER::SIZE), read.message);
        return read;
    }

    // One read step over the front of a receive buffer: waits for a whole packet, rejects bad
    // lengths and ids, and reads the packet. The caller drops `consumed` bytes from the front
    // (all of them for -1) and runs the next step while bytes remain and a step consumed some.
    static PacketRead<Variant> ReadStep(std::span<std::uint8_t> buffered, std::uint32_t privateKey) {
        const PacketCut cut = PacketAssembler::CutPacket(buffered);
        PacketRead<Variant> read;
        switch (cut.status) {
            case PacketCut::Status::NeedMore:
                return read;
            case PacketCut::Status::HeadSizeWrong:
                read.status = PacketStatus::HeadSizeWrong;
                read.consumed = -1;
                return read;
            case PacketCut::Status::PacketIdInvalid:
            case PacketCut::Status::Packet:
                break;
        }
        return ReadPacket(buffered.first(static_cast<std::size_t>(cut.length)), privateKey);
    }

private:
    using ParseFn = bool (*)(std::span<const std::uint8_t>, std::optional<Variant>&);

    template <std::size_t I>
    static bool ParseAlternative(std::span<const std::uint8_t> body, std::optional<Variant>& out) {
        out.emplace(std::in_place_index<I>);
        if (ReadExact(body, std::get<I>(*out))) return true;
        out.reset();
        return false;
    }

    static constexpr std::array<ParseFn, Slots> BuildTable() {
        std::array<ParseFn, Slots> table{};
        [&]<std::size_t... I>(std::index_sequence<I...>) {
            (Register<I>(table), ...);
        }
        (std::make_index_sequence<std::variant_size_v<Variant>>{});
        return table;
    }

    template <std::size_t I>
    static constexpr void Register(std::array<ParseFn, Slots>& table) {
        using T = std::variant_alternative_t<I, Variant>;
        static_assert(std::is_same_v<std::remove_cv_t<decltype(T::Id)>, IdEnum>,
                      "message of the other direction");
        constexpr auto id = static_cast<std::size_t>(T::Id);
        static_assert(id > 0 && id < Slots, "message id outside the table");
        // Evaluated at compile time: two message types with one id do not compile.
        if (table[id] != nullptr) throw std::logic_error("message id registered twice");
        table[id] = &ParseAlternative<I>;
    }

    static constexpr std::array<ParseFn, Slots> Table = BuildTable();
};

// The id of the message a variant holds.
template <class Variant>
constexpr auto MessageId(const Variant& message) {
    return std::visit([](const auto& m) { return std::remove_cvref_t<decltype(m)>::Id; }, message);
}
