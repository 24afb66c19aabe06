#pragma once
// One client connection as the server sees it: where it comes from, how far it got (key
// exchange, sign-in), its scrambling key, its account and its request budget. The transport
// (a TCP connection, or a test's in-memory pipe) sits behind SessionLink.
#include <chrono>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "base/Log.h"
#include "protocol/PacketAssembler.h"

namespace server {

inline constexpr base::LogChannel SESSION{"SESSION"};

class SessionLink {
public:
    virtual ~SessionLink() = default;
    virtual void Write(std::span<const std::uint8_t> bytes) = 0;
    // Sends what is queued, then closes; the transport releases the session afterwards.
    virtual void Close() = 0;
};

enum class SessionState { AwaitingKey, Keyed, SignedIn };

class Session {
public:
    using SteadyTime = std::chrono::steady_clock::time_point;

    Session(std::uint64_t id, std::string address, SessionLink& link, SteadyTime now, double burst)
        : m_id(id),
          m_address(std::move(address)),
          m_link(&link),
          m_openedAt(now),
          m_lastActivity(now),
          m_tokenTime(now),
          m_tokens(burst) {}

    std::uint64_t Id() const { return m_id; }
    const std::string& Address() const { return m_address; }
    SessionState State() const { return m_state; }
    std::int32_t Uid() const { return m_uid; }
    bool SignedIn() const { return m_state == SessionState::SignedIn; }
    bool Closing() const { return m_closing; }
    std::uint32_t PrivateKey() const { return m_privateKey; }

    // Scrambles and queues one server message with the session's current key.
    template <class T>
    void Send(const T& msg) {
        if (m_closing) return;
        AssembledBuffer out;
        if (!PacketAssembler::AssemblePacket(out, T::Id, ++m_numbering, m_privateKey, msg)) {
            base::Logger(SESSION)->error("session {}: a message {} did not fit a packet", m_id,
                                         static_cast<int>(T::Id));
            return;
        }
        m_link->Write(out.Bytes());
    }

    // Fields the server core keeps up to date.
    std::vector<std::uint8_t> received;  // bytes not yet cut into packets
    bool buddyListSent = false;          // the client holds a whole buddy list

private:
    friend class ServerCore;

    std::uint64_t m_id;
    std::string m_address;
    SessionLink* m_link;
    SessionState m_state = SessionState::AwaitingKey;
    std::uint32_t m_privateKey = 0;
    std::int32_t m_numbering = 0;
    std::int32_t m_uid = 0;
    bool m_closing = false;
    SteadyTime m_openedAt;
    SteadyTime m_lastActivity;
    SteadyTime m_tokenTime;
    double m_tokens;
};

}  // namespace server
