#include "server/ServerCore.h"

#include <sodium.h>

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "protocol/LoginMessages.h"
#include "protocol/SimpleCrypt.h"

namespace server {
namespace {

std::int64_t SteadySeconds() {
    using namespace std::chrono;
    return duration_cast<seconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

ServerCore::ServerCore(const ServerSettings& settings, AccountStore& store,
                       std::array<std::uint8_t, 32> identityKey)
    : m_settings(settings),
      m_store(store),
      m_clock(settings),
      m_identityKey(identityKey),
      m_log(base::Logger(CORE)) {}

ServerCore::~ServerCore() = default;

Session* ServerCore::Open(const std::string& address, SessionLink& link) {
    if (static_cast<int>(m_sessions.size()) >= ConnectionLimit()) {
        m_log->warn("connection from {} refused: the server holds {} connections", address,
                    m_sessions.size());
        return nullptr;
    }
    const std::string key = AddressKey(address);
    int& count = m_perAddress[key];
    if (count >= m_settings.ConnectionsPerAddress) {
        m_log->warn("connection from {} refused: {} connections from {}", address, count, key);
        if (count == 0) m_perAddress.erase(key);
        return nullptr;
    }
    ++count;
    const auto id = m_nextId++;
    auto session = std::make_unique<Session>(id, address, link, std::chrono::steady_clock::now(),
                                             static_cast<double>(std::max(1, m_settings.RequestBurst)));
    Session* raw = session.get();
    m_sessions.emplace(id, std::move(session));
    base::Logger(SESSION)->debug("session {} opened from {}", id, address);
    return raw;
}

void ServerCore::Close(Session& session, std::string_view why) {
    // A second Close does nothing, so the first reason is the one logged. The flag is set before
    // the link is told, which also stops a call that comes back in through the link.
    if (session.m_closing) return;
    base::Logger(SESSION)->info("session {} ({}) closed: {}", session.Id(), session.Address(), why);
    session.m_closing = true;
    session.m_link->Close();
}

void ServerCore::Release(Session& session) {
    const auto id = session.Id();
    for (const auto& listener : m_releaseListeners) listener(session);
    if (session.m_uid != 0) {
        auto it = m_byUid.find(session.m_uid);
        if (it != m_byUid.end() && it->second == &session) m_byUid.erase(it);
    }
    if (auto it = m_perAddress.find(AddressKey(session.Address()));
        it != m_perAddress.end() && --it->second <= 0)
        m_perAddress.erase(it);
    m_sessions.erase(id);  // `session` is gone from here on
}

Session* ServerCore::SessionOf(std::int32_t uid) {
    auto it = m_byUid.find(uid);
    // A closing session counts as absent: it stays in the table until Release, but nothing more
    // should be sent to it.
    return it == m_byUid.end() || it->second->Closing() ? nullptr : it->second;
}

void ServerCore::Receive(Session& session, std::span<const std::uint8_t> bytes) {
    if (session.m_closing) return;
    session.m_lastActivity = std::chrono::steady_clock::now();
    // Packets are cut from the server's one scratch buffer; the session keeps only what is left
    // of a partial packet, so an idle session holds no receive memory.
    std::vector<std::uint8_t> buf = std::move(m_receiveScratch);
    buf.assign(session.received.begin(), session.received.end());
    buf.insert(buf.end(), bytes.begin(), bytes.end());
    std::size_t offset = 0;
    while (!session.m_closing && offset < buf.size()) {
        std::span<std::uint8_t> rest(buf.data() + offset, buf.size() - offset);
        // Checked before the read step so that a too-large body is never unscrambled or parsed.
        if (rest.size() >= 2) {
            const int len = rest[0] | (rest[1] << 8);
            if (len - HEADER::SIZE > m_settings.MaxBodyBytes && len <= HEADER::MAX_PACKET_SIZE) {
                Close(session, "request body above the limit");
                break;
            }
        }
        auto read = C2SRegistry::ReadStep(rest, session.m_privateKey);
        if (read.status == PacketStatus::NeedMore) break;
        if (auto code = read.CloseCode()) {
            Close(session, "unreadable packet (" + std::to_string(static_cast<int>(*code)) + ")");
            break;
        }
        offset += static_cast<std::size_t>(read.consumed);
        // Unknown ids count against the rate too, so that they cannot flood the log.
        if (!TakeToken(session)) {
            Close(session, "request rate above the limit");
            break;
        }
        // The check byte is fixed; another value is not our client's, whatever the body says.
        if (read.header.crcCheck != SimpleCrypt::CheckByte) {
            Close(session, "wrong check byte in a header");
            break;
        }
        if (read.status == PacketStatus::Unregistered) {
            m_log->warn("session {}: request id {} is not known; refused", session.Id(), read.header.pktId);
            SendError(session, ServerError::Unsupported);
            continue;
        }
        Dispatch(session, read.header, *read.message);
    }
    if (session.m_closing || offset >= buf.size())
        session.received = {};
    else
        session.received.assign(buf.begin() + static_cast<std::ptrdiff_t>(offset), buf.end());
    buf.clear();
    m_receiveScratch = std::move(buf);
}

// A token bucket: tokens grow with time up to the burst size and each packet costs one. At 10 per
// second and a burst of 20, a session with 0.5 tokens has 2.5 after 0.2 s and keeps 1.5 after the
// packet.
bool ServerCore::TakeToken(Session& session) {
    const auto now = std::chrono::steady_clock::now();
    // A setting of 0 or less is raised to 1; otherwise no session could send anything.
    const double rate = std::max(1, m_settings.RequestsPerSecond);
    const double burst = std::max(1, m_settings.RequestBurst);
    const double elapsed = std::chrono::duration<double>(now - session.m_tokenTime).count();
    session.m_tokenTime = now;
    session.m_tokens = std::min(burst, session.m_tokens + elapsed * rate);
    if (session.m_tokens < 1.0) return false;
    session.m_tokens -= 1.0;
    return true;
}

void ServerCore::SendError(Session& session, ServerError code) {
    SC_PACK_ERROR_CODE err;
    err.sErrorCode = Code(code);
    session.Send(err);
}

void ServerCore::Dispatch(Session& session, const HEADER& header, const C2SMessage& message) {
    const Entry& entry = m_handlers[header.pktId];
    // A request without a handler is judged as if it needed a sign-in, so a client that has not
    // signed in hears about that first and gets Unsupported only afterwards.
    const Access access = entry.handler ? entry.access : Access::SignedIn;
    const SessionState state = session.State();
    std::optional<ServerError> refused;
    switch (access) {
        case Access::Always:
            break;
        case Access::BeforeKey:
            if (state != SessionState::AwaitingKey) refused = ServerError::OutOfPlace;
            break;
        case Access::AfterKey:
            if (state == SessionState::AwaitingKey) refused = ServerError::KeyExchangeFirst;
            break;
        case Access::SignedIn:
            if (state == SessionState::AwaitingKey)
                refused = ServerError::KeyExchangeFirst;
            else if (state == SessionState::Keyed)
                refused = ServerError::NotSignedIn;
            break;
    }
    if (!refused && !entry.handler) refused = ServerError::Unsupported;
    if (refused) {
        m_log->info("session {}: {} refused with {}", session.Id(), C2SName(header.pktId), Code(*refused));
        SendError(session, *refused);
        return;
    }
    // An exception from a handler ends that request only. The session stays open and the client
    // gets an answer instead of waiting for one.
    try {
        entry.handler(session, message);
    } catch (const std::exception& e) {
        m_log->error("session {}: {} failed: {}", session.Id(), C2SName(header.pktId), e.what());
        SendError(session, ServerError::StoreFailure);
    }
}

void ServerCore::Sweep() {
    using std::chrono::seconds;
    const auto now = std::chrono::steady_clock::now();
    std::vector<std::pair<Session*, const char*>> expired;
    for (auto& [id, s] : m_sessions) {
        // A signed-in player may only look at the lobby or play offline for as long as it likes:
        // silence never closes it, and TCP keep-alive finds a peer that is gone.
        if (s->Closing() || s->SignedIn()) continue;
        const auto idle = std::chrono::duration_cast<seconds>(now - s->m_lastActivity).count();
        // The key exchange and the sign-in are due by times from connecting, so that bytes now
        // and then (even refused requests) cannot hold a place that never signs in.
        const auto age = std::chrono::duration_cast<seconds>(now - s->m_openedAt).count();
        if (s->State() == SessionState::AwaitingKey && age >= m_settings.KeyExchangeTimeoutSec)
            expired.emplace_back(s.get(), "no key exchange in time");
        else if (age >= m_settings.SignInTimeoutSec)
            expired.emplace_back(s.get(), "no sign-in in time");
        else if (idle >= m_settings.IdleTimeoutSec)
            expired.emplace_back(s.get(), "idle before signing in");
    }
    for (auto [s, why] : expired) Close(*s, why);
    const auto t = SteadySeconds();
    for (std::size_t k = 0; k < m_throttles.size(); ++k)
        m_throttles[k].Expire(RuleOf(static_cast<Throttle>(k)).windowSec, t);
}

void ServerCore::SignIn(Session& session, std::int32_t uid) {
    // The old session is told why before it is closed, and loses its uid before that too. Its
    // later Release then leaves the new entry in `m_byUid` alone, and the listeners see uid 0, so
    // the account's seat is not dropped.
    if (auto it = m_byUid.find(uid); it != m_byUid.end() && it->second != &session) {
        Session& old = *it->second;
        SendError(old, ServerError::SignedInElsewhere);
        old.m_uid = 0;
        Close(old, "the account signed in on another connection");
    }
    session.m_uid = uid;
    session.m_state = SessionState::SignedIn;
    m_byUid[uid] = &session;
}

void ServerCore::SetKey(Session& session, std::uint32_t key) {
    // Changes the key but not the state; the session counts as keyed only after MarkKeyed.
    session.m_privateKey = key;
}

void ServerCore::MarkKeyed(Session& session) {
    // Only ever a step forward: a session that is already signed in is not set back to Keyed.
    if (session.m_state == SessionState::AwaitingKey) session.m_state = SessionState::Keyed;
}

ServerCore::ThrottleRule ServerCore::RuleOf(Throttle kind) const {
    switch (kind) {
        case Throttle::FailedLogin:
            return {m_settings.FailedLoginsPerAddress, m_settings.FailedLoginWindowSec};
        case Throttle::Registration:
            return {m_settings.RegistrationsPerAddress, m_settings.RegistrationWindowSec};
        case Throttle::FailedRoomJoin:
            break;
    }
    return {m_settings.FailedRoomJoinsPerAddress, m_settings.FailedRoomJoinWindowSec};
}

bool ServerCore::Throttled(Throttle kind, const std::string& address) {
    const auto rule = RuleOf(kind);
    return m_throttles[static_cast<std::size_t>(kind)].Blocked(AddressKey(address), rule.limit,
                                                               rule.windowSec, SteadySeconds());
}

void ServerCore::CountAgainst(Throttle kind, const std::string& address) {
    m_throttles[static_cast<std::size_t>(kind)].Count(AddressKey(address), RuleOf(kind).windowSec,
                                                      SteadySeconds());
}

IdentityHash ServerCore::HashIdentity(std::uint8_t type, std::string_view platformId) const {
    IdentityHash out{};
    crypto_generichash_state st;
    // A keyed BLAKE2b hash: the same identity gives the same hash only under the same key, so a
    // changed key would no longer match identities hashed before.
    crypto_generichash_init(&st, m_identityKey.data(), m_identityKey.size(), out.size());
    // The type goes in first and is one byte long, so equal ids of two platform types hash
    // differently and the boundary between the parts stays clear.
    crypto_generichash_update(&st, &type, 1);
    crypto_generichash_update(&st, reinterpret_cast<const unsigned char*>(platformId.data()),
                              platformId.size());
    crypto_generichash_final(&st, out.data(), out.size());
    return out;
}

std::string ServerCore::ShortHash(const IdentityHash& h) {
    // Six bytes as two hex digits each plus the terminator make 13. This is a shortened form for
    // display, too short to stand in for the full hash in a comparison.
    char text[13];
    std::snprintf(text, sizeof text, "%02x%02x%02x%02x%02x%02x", h[0], h[1], h[2], h[3], h[4], h[5]);
    return text;
}

}  // namespace server
