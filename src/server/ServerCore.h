#pragma once
// The heart of the channel server, without sockets: the sessions, the read step and dispatch of
// every packet, a handler table by request id, the per-address limits, and sending to a session
// by account id. Services (accounts, lobby, buddies, and later rooms) register their handlers
// here. Everything runs on one thread: the event loop's.
#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "protocol/C2SMessages.h"
#include "server/AccountStore.h"
#include "server/AddressLimits.h"
#include "server/Economy.h"
#include "server/ServerErrors.h"
#include "server/ServerSettings.h"
#include "server/Session.h"

namespace server {

inline constexpr base::LogChannel CORE{"SERVER"};

// Where a request may come: who may send it.
enum class Access {
    Always,     // any time (keep-alive)
    BeforeKey,  // only to open the key exchange
    AfterKey,   // after the key exchange (sign-in and registration)
    SignedIn,   // only from a signed-in account
};

// The room the inviter sits in, as the room module will report it.
struct RoomSummary {
    std::int32_t roomNumber = 0;
    std::int32_t betIndex = 0;
    std::uint8_t maxPlayer = 0;
    std::uint8_t gameMode = 0;
};
class RoomDirectory {
public:
    virtual ~RoomDirectory() = default;
    virtual std::optional<RoomSummary> RoomOf(std::int32_t uid) = 0;
};

// The hash domain of social-network ids registered for invitations (not for sign-in).
inline constexpr std::uint8_t SocialIdDomain = 0x83;

class ServerCore {
public:
    ServerCore(const ServerSettings& settings, AccountStore& store, std::array<std::uint8_t, 32> identityKey);
    ~ServerCore();
    ServerCore(const ServerCore&) = delete;
    ServerCore& operator=(const ServerCore&) = delete;

    const ServerSettings& Settings() const { return m_settings; }
    AccountStore& Store() { return m_store; }
    ServerClock& Clock() { return m_clock; }

    // A new connection; nothing when the address or the server is at its limit (logged).
    Session* Open(const std::string& address, SessionLink& link);
    // Lowers the connection limit below the setting (the transport's descriptors allow no more).
    void CapConnections(int cap) { m_connectionCap = cap; }
    int ConnectionLimit() const { return std::min(m_settings.MaxConnections, m_connectionCap); }
    // Bytes from the connection: cut into packets, read and dispatched in order.
    void Receive(Session& session, std::span<const std::uint8_t> bytes);
    // Asks the transport to close the session (queued bytes go out first).
    void Close(Session& session, std::string_view why);
    // The transport is done with the session; it is forgotten.
    void Release(Session& session);
    // Closes sessions not signed in that are idle for too long or past their key-exchange or
    // sign-in deadline; signed-in ones stay however quiet. Call about once a second.
    void Sweep();

    std::size_t SessionCount() const { return m_sessions.size(); }
    Session* SessionOf(std::int32_t uid);
    template <class T>
    bool SendTo(std::int32_t uid, const T& msg) {
        Session* s = SessionOf(uid);
        if (!s) return false;
        s->Send(msg);
        return true;
    }

    // Called for every session the transport is done with, before it is forgotten (a room
    // module takes its seat away here).
    void AddReleaseListener(std::function<void(Session&)> listener) {
        m_releaseListeners.push_back(std::move(listener));
    }

    // Called after a sign-in has been answered with the account (a room module tells of an
    // unfinished match here).
    void AddSignInListener(std::function<void(Session&)> listener) {
        m_signInListeners.push_back(std::move(listener));
    }
    void SignedInAnswered(Session& session) {
        for (const auto& listener : m_signInListeners) listener(session);
    }

    // Registers the handler of one request type, replacing any earlier one.
    template <class Msg>
    void On(Access access, std::function<void(Session&, const Msg&)> handler) {
        m_handlers[static_cast<std::size_t>(Msg::Id)] = {
            access, [h = std::move(handler)](Session& s, const C2SMessage& m) { h(s, std::get<Msg>(m)); }};
    }

    // Sign-in bookkeeping for the account service.
    void SignIn(Session& session, std::int32_t uid);
    void SetKey(Session& session, std::uint32_t key);
    void MarkKeyed(Session& session);
    bool LoginBlocked(const std::string& address) { return Throttled(Throttle::FailedLogin, address); }
    void CountFailedLogin(const std::string& address) { CountAgainst(Throttle::FailedLogin, address); }

    // Events limited per address (by AddressKey) within a window of the settings.
    enum class Throttle { FailedLogin, Registration, FailedRoomJoin };
    bool Throttled(Throttle kind, const std::string& address);
    void CountAgainst(Throttle kind, const std::string& address);

    // Platform identity: a keyed hash of type and id, and its short form for the log.
    IdentityHash HashIdentity(std::uint8_t type, std::string_view platformId) const;
    static std::string ShortHash(const IdentityHash& h);

    RoomDirectory* Rooms() { return m_rooms; }
    void SetRoomDirectory(RoomDirectory* rooms) { m_rooms = rooms; }

    // The error answer for a request that cannot be served where it stands.
    static void SendError(Session& session, ServerError code);

private:
    struct Entry {
        Access access = Access::SignedIn;
        std::function<void(Session&, const C2SMessage&)> handler;
    };
    void Dispatch(Session& session, const HEADER& header, const C2SMessage& message);
    bool TakeToken(Session& session);

    const ServerSettings& m_settings;
    AccountStore& m_store;
    ServerClock m_clock;
    std::array<std::uint8_t, 32> m_identityKey;
    std::array<Entry, HEADER::MAX_PACKET_ID + 1> m_handlers;
    std::unordered_map<std::uint64_t, std::unique_ptr<Session>> m_sessions;
    std::unordered_map<std::int32_t, Session*> m_byUid;
    std::unordered_map<std::string, int> m_perAddress;
    std::vector<std::uint8_t> m_receiveScratch;  // packets are cut here, one call at a time
    struct ThrottleRule {
        int limit;
        int windowSec;
    };
    ThrottleRule RuleOf(Throttle kind) const;
    std::array<AddressWindow, 3> m_throttles;
    std::uint64_t m_nextId = 1;
    int m_connectionCap = std::numeric_limits<int>::max();
    RoomDirectory* m_rooms = nullptr;
    std::vector<std::function<void(Session&)>> m_releaseListeners;
    std::vector<std::function<void(Session&)>> m_signInListeners;
    std::shared_ptr<spdlog::logger> m_log;
};

}  // namespace server
