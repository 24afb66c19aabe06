#pragma once
// One channel connection of the hostile tool, on a plain non-blocking socket from a loopback
// source address of its choice (so the server's per-address limits count it apart). It sends
// messages or raw bytes and cuts whole server messages out of what arrives.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "protocol/C2SMessages.h"
#include "protocol/S2CMessages.h"

namespace hostile {

class RawConnection {
public:
    RawConnection() = default;
    ~RawConnection() { Close(); }
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;
    RawConnection(RawConnection&& o) noexcept { *this = std::move(o); }
    RawConnection& operator=(RawConnection&& o) noexcept;

    // Connects from `source` to host:port; a receive buffer above 0 is set before connecting.
    bool Open(const std::string& source, const std::string& host, int port, int receiveBuffer = 0);
    void Close();
    bool IsOpen() const { return m_fd >= 0; }
    int Fd() const { return m_fd; }

    // Queues bytes in the kernel without waiting; false once the peer is gone. Bytes that do not
    // fit now are dropped when `mayDrop`, else waited for (at most a second).
    bool SendRaw(std::span<const std::uint8_t> bytes, bool mayDrop = false);
    template <class T>
    bool Send(const T& msg) {
        AssembledBuffer out;
        if (!PacketAssembler::AssemblePacket(out, T::Id, ++m_number, key, msg)) return false;
        return SendRaw(out.Bytes());
    }
    // The bytes of a message as Send would write them.
    template <class T>
    std::vector<std::uint8_t> Bytes(const T& msg) {
        AssembledBuffer out;
        PacketAssembler::AssemblePacket(out, T::Id, ++m_number, key, msg);
        return {out.stream.begin(), out.stream.begin() + out.size};
    }

    // Waits up to `waitMs` for the next server message; nothing on time-out or close (Closed()
    // tells which).
    std::optional<S2CMessage> Receive(int waitMs);
    // Reads messages until a T comes (others are dropped); nothing on time-out or close.
    template <class T>
    std::optional<T> Expect(int waitMs) {
        const auto end = Now() + waitMs;
        while (true) {
            const auto left = end - Now();
            if (left <= 0) return std::nullopt;
            auto m = Receive(static_cast<int>(left));
            if (!m) return std::nullopt;
            if (T* t = std::get_if<T>(&*m)) return std::move(*t);
        }
    }
    // True when the server closes within the wait; what it sends before is read and dropped.
    bool WaitClosed(int waitMs);
    // Whether the server has closed (seen by the last read).
    bool Closed() const { return m_peerClosed; }
    // Reads what is there without waiting; false when the server has closed.
    bool Drain();

    // Key exchange, then a guest login or, for a new id, a registration; false on any failure.
    bool KeyExchange();
    struct Account {
        std::int32_t uid = 0;
        std::int32_t coins = 0;
        std::int32_t crystals = 0;
        std::string nation;
        std::uint8_t avatar = 0;
    };
    bool SignIn(const std::string& guestId, const std::string& nickname, Account* account = nullptr);

    std::uint32_t key = 0;

    static std::int64_t Now();  // steady milliseconds

private:
    bool ReadSome(int waitMs);

    int m_fd = -1;
    std::int32_t m_number = 0;
    bool m_peerClosed = false;
    std::vector<std::uint8_t> m_in;
};

}  // namespace hostile
