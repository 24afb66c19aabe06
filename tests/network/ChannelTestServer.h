#pragma once
// A tiny channel server for the connection tests, built from the protocol's own pieces: it
// listens on loopback, reads the client's packets (unscrambling them with the key it handed
// out) and writes server messages, whole, split or several at once.
#include <cstdint>
#include <optional>
#include <vector>

#include "LoopbackPeer.h"
#include "protocol/C2SMessages.h"
#include "protocol/PacketAssembler.h"
#include "protocol/S2CMessages.h"

namespace nettest {

struct ReceivedPacket {
    HEADER header;
    std::vector<std::uint8_t> raw;   // the packet as it travelled
    std::vector<std::uint8_t> body;  // the body unscrambled with the server's private key

    // The body read as T, to exactly its length.
    template <class T>
    std::optional<T> As() const {
        T msg;
        if (!ReadExact(std::span<const std::uint8_t>(body), msg)) return std::nullopt;
        return msg;
    }
    std::span<const std::uint8_t> RawBody() const { return std::span(raw).subspan(HEADER::SIZE); }
};

class ChannelTestServer {
public:
    explicit ChannelTestServer(int family = AF_INET) : m_peer(family) {}

    LoopbackListener& Peer() { return m_peer; }
    bool Valid() const { return m_peer.Valid(); }
    int Port() const { return m_peer.Port(); }
    std::string Host() const { return m_peer.Host(); }

    // The key both sides scramble with after the key answer (0 before it).
    std::uint32_t privateKey = 0;

    // Reads the next whole packet from the client, or nothing within two seconds.
    std::optional<ReceivedPacket> ReadPacket(int waitMs = 2000) {
        auto head = m_peer.ReadExactly(2, waitMs);
        if (head.size() != 2) return std::nullopt;
        const int len = head[0] | (head[1] << 8);
        if (len < HEADER::SIZE) return std::nullopt;
        auto rest = m_peer.ReadExactly(static_cast<std::size_t>(len - 2), waitMs);
        if (rest.size() != static_cast<std::size_t>(len - 2)) return std::nullopt;
        ReceivedPacket p;
        p.raw = head;
        p.raw.insert(p.raw.end(), rest.begin(), rest.end());
        std::vector<std::uint8_t> copy = p.raw;
        p.header = PacketAssembler::OpenPacket(copy, privateKey);
        p.body.assign(copy.begin() + HEADER::SIZE, copy.end());
        return p;
    }

    // Whether the client sent anything within `waitMs`.
    bool NothingArrives(int waitMs = 100) { return raw::Poll(m_peer.ConnFd(), raw::PollIn, waitMs) == 0; }

    // The bytes of one server message, scrambled with the current private key.
    template <class T>
    std::vector<std::uint8_t> Packet(const T& msg) {
        AssembledBuffer out;
        PacketAssembler::AssemblePacket(out, T::Id, ++m_number, privateKey, msg);
        return {out.stream.begin(), out.stream.begin() + out.size};
    }
    template <class T>
    void Send(const T& msg) {
        m_peer.Write(Packet(msg));
    }
    void Write(const std::vector<std::uint8_t>& bytes) { m_peer.Write(bytes); }

    // A raw packet: the given length field and id, a body of `bodyBytes` bytes, flag clear.
    static std::vector<std::uint8_t> RawPacket(int lenField, int pktId, std::size_t bodyBytes) {
        std::vector<std::uint8_t> p(HEADER::SIZE + bodyBytes, 0);
        p[0] = static_cast<std::uint8_t>(lenField & 0xff);
        p[1] = static_cast<std::uint8_t>((lenField >> 8) & 0xff);
        p[2] = static_cast<std::uint8_t>(pktId & 0xff);
        p[3] = static_cast<std::uint8_t>((pktId >> 8) & 0xff);
        p[13] = SimpleCrypt::CheckByte;
        return p;
    }

private:
    LoopbackListener m_peer;
    int m_number = 0;
};

}  // namespace nettest
