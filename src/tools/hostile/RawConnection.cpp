/*
 * Drives one TCP connection to the server from a chosen source address: it opens the socket,
 * exchanges the key, signs in and moves messages both ways. Arriving bytes pass through ReadSome
 * into m_in, and Receive cuts whole packets off its front and decodes them with the key.
 * KeyExchange stores that key, which Send then uses as well, so Open must come first and SignIn
 * does the exchange itself. A failed send or read sets m_peerClosed, which ends further sending
 * and reading until Open clears it.
 */
#include "tools/hostile/RawConnection.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>

namespace hostile {

namespace {
// Login and registration both send this type, so a new id is registered under the same type it was
// looked up with.
constexpr std::uint8_t GuestLogin = 2;
}

// The steady clock never jumps when the system time is changed, so deadlines built as Now() plus a
// wait hold.
std::int64_t RawConnection::Now() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// The move constructor also runs through here, where m_fd is still -1 and Close does nothing.
// Setting the source's descriptor to -1 keeps its destructor from closing the socket that now
// belongs to this object. The key and message number move along, so the conversation continues
// where it was.
RawConnection& RawConnection::operator=(RawConnection&& o) noexcept {
    if (this == &o) return *this;
    Close();
    m_fd = o.m_fd;
    o.m_fd = -1;
    key = o.key;
    m_number = o.m_number;
    m_peerClosed = o.m_peerClosed;
    m_in = std::move(o.m_in);
    return *this;
}

bool RawConnection::Open(const std::string& source, const std::string& host, int port, int receiveBuffer) {
    Close();
    m_peerClosed = false;
    m_in.clear();
    key = 0;
    m_number = 0;
    m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_fd < 0) return false;
    // TCP settles its window scaling during the handshake, so a small buffer has to be in place
    // before connect.
    if (receiveBuffer > 0) ::setsockopt(m_fd, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
#ifdef IP_BIND_ADDRESS_NO_PORT
    // The port is picked at connect, per source address: thousands of binds do not use up the range.
    const int noPort = 1;
    ::setsockopt(m_fd, IPPROTO_IP, IP_BIND_ADDRESS_NO_PORT, &noPort, sizeof noPort);
#endif
    sockaddr_in from{};
    from.sin_family = AF_INET;
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<std::uint16_t>(port));
    // The bind fixes the source address and leaves port 0, so the system picks the port. The
    // socket is still blocking here, so connect returns only with a result; after any failure
    // Close leaves IsOpen() false.
    if (::inet_pton(AF_INET, source.c_str(), &from.sin_addr) != 1 ||
        ::inet_pton(AF_INET, host.c_str(), &to.sin_addr) != 1 ||
        ::bind(m_fd, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0 ||
        ::connect(m_fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
        Close();
        return false;
    }
    const int one = 1;
    ::setsockopt(m_fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    ::fcntl(m_fd, F_SETFL, ::fcntl(m_fd, F_GETFL) | O_NONBLOCK);
    return true;
}

void RawConnection::Close() {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
}

// True means only that the peer is not known to be gone: it is also returned when bytes were
// dropped or the second ran out, and part of the span may have been sent by then.
bool RawConnection::SendRaw(std::span<const std::uint8_t> bytes, bool mayDrop) {
    if (m_fd < 0 || m_peerClosed) return false;
    std::size_t done = 0;
    const auto end = Now() + 1000;
    while (done < bytes.size()) {
        // MSG_NOSIGNAL turns a write to a closed connection into an error return; otherwise
        // SIGPIPE would end the whole process.
        const auto n = ::send(m_fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (mayDrop || Now() >= end) return true;
            pollfd p{m_fd, POLLOUT, 0};
            ::poll(&p, 1, 10);
            continue;
        }
        m_peerClosed = true;
        return false;
    }
    return true;
}

// Makes at most one recv of up to 16384 bytes. True covers new data and a time-out alike; false
// means no socket or a closed peer.
bool RawConnection::ReadSome(int waitMs) {
    if (m_fd < 0 || m_peerClosed) return false;
    pollfd p{m_fd, POLLIN, 0};
    if (::poll(&p, 1, waitMs) <= 0) return true;
    std::uint8_t buf[16384];
    const auto n = ::recv(m_fd, buf, sizeof buf, 0);
    if (n > 0) {
        m_in.insert(m_in.end(), buf, buf + n);
        return true;
    }
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return true;
    m_peerClosed = true;
    return false;
}

// Packets already in m_in are served before the socket is touched. A packet that is still
// incomplete at the time-out stays in m_in for the next call.
std::optional<S2CMessage> RawConnection::Receive(int waitMs) {
    const auto end = Now() + waitMs;
    bool read = false;  // a wait of 0 still reads what is there once
    while (true) {
        if (m_in.size() >= 2) {
            // The length is little-endian and counts the header too: bytes 0x2C 0x01 give 44 + 256
            // = 300. A length of 0 would erase nothing below and loop forever, so anything shorter
            // than a header ends the connection's reading.
            const std::size_t len = m_in[0] | (m_in[1] << 8);
            if (len < HEADER::SIZE) {
                m_peerClosed = true;  // not a server we can read
                return std::nullopt;
            }
            if (m_in.size() >= len) {
                std::vector<std::uint8_t> packet(m_in.begin(),
                                                 m_in.begin() + static_cast<std::ptrdiff_t>(len));
                m_in.erase(m_in.begin(), m_in.begin() + static_cast<std::ptrdiff_t>(len));
                auto read = S2CRegistry::ReadPacket(packet, key);
                if (read.status == PacketStatus::Ok) return std::move(read.message);
                continue;  // a message this tool has no reader for
            }
        }
        const auto left = end - Now();
        if ((left <= 0 && read) || !ReadSome(static_cast<int>(std::max<std::int64_t>(0, left))))
            return std::nullopt;
        read = true;
    }
}

// Clearing m_in each round keeps memory flat however much the server sends while the close is
// awaited.
bool RawConnection::WaitClosed(int waitMs) {
    const auto end = Now() + waitMs;
    while (!m_peerClosed) {
        const auto left = end - Now();
        if (left <= 0) return false;
        ReadSome(static_cast<int>(std::min<std::int64_t>(left, 100)));
        m_in.clear();
    }
    return true;
}

// Throws away buffered bytes even in the middle of a packet, so a later Receive could take its
// length from the wrong place.
bool RawConnection::Drain() {
    while (ReadSome(0) && !m_peerClosed) {
        pollfd p{m_fd, POLLIN, 0};
        if (::poll(&p, 1, 0) <= 0) break;
    }
    m_in.clear();
    return !m_peerClosed;
}

// The request goes out under key 0, as Open left it, and the answer is read under 0 too; the new
// key applies from the next message on.
bool RawConnection::KeyExchange() {
    CS_ENCRYPT_KEY_REQ req;
    req.iClientPacketVersion = 1;
    if (!Send(req)) return false;
    const auto res = Expect<SC_ENCRYPT_KEY_RES>(3000);
    if (!res || res->sErrorCode != 0) return false;
    key = res->iEncryptKey;
    return true;
}

bool RawConnection::SignIn(const std::string& guestId, const std::string& nickname, Account* account) {
    if (!KeyExchange()) return false;
    CS_LOGIN_REQ login;
    login.bFlatformType = GuestLogin;
    login.szFlatformId = guestId;
    Send(login);
    auto res = Expect<SC_LOGIN_RES>(3000);
    if (!res) return false;
    USER_BASIC_INFO user = res->userBasicInfo;
    // Code 1 leads to registration, whose answer supplies the user record instead; any other
    // non-zero code fails the sign-in.
    if (res->sErrorCode == 1) {
        CS_MEMBER_REGIST_REQ reg;
        reg.bFlatformType = GuestLogin;
        reg.szPlatformId = guestId;
        reg.szNickname = nickname;
        reg.szNationCode = "KR";
        reg.bAvatarIcon = 1;
        Send(reg);
        auto r = Expect<SC_MEMBER_REGIST_RES>(3000);
        if (!r || r->sErrorCode != 0) return false;
        user = r->userBasicInfo;
    } else if (res->sErrorCode != 0) {
        return false;
    }
    // Expect drops messages of other types, so this wait relies on the money message coming after
    // the login or registration answer.
    auto m = Expect<SC_USER_MONEY_INFO>(3000);
    if (!m) return false;
    if (account) *account = {user.iUid, m->iGameMoney, m->iCash, user.szNationCode, user.bAvatarIcon};
    return true;
}

}  // namespace hostile
