/*
 * Drives one non-blocking TCP stream from the caller's thread. A connect is a PendingConnect that
 * moves from address lookup to handshake, stepped by Poll or by the blocking Connect through the
 * same AdvanceConnect. Once connected, Send queues bytes in m_sendBuf and flushes what the kernel
 * accepts, while Poll flushes the rest, reads into m_recvBuf and lets ReadStep offer the bytes to
 * OnRead. Virtual callbacks may close the object or start another connect midway, so Poll and
 * FinishConnect check the state again after them. Only a name lookup runs on another thread, and
 * it touches nothing but its shared ResolveJob.
 */
#include "network/TCPSocket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

#include "shell/DebugUtil.h"

namespace {

using Clock = std::chrono::steady_clock;

std::string ErrnoText(int posixErrno) {
    return std::system_category().message(posixErrno);
}

struct Resolution {
    std::optional<TCPSocket::EndPoint> endPoint;
    std::string error;  // the resolver's failure text, empty on success or when nothing matched
};

// Keeps the first IPv4 or IPv6 entry that getaddrinfo lists. With AI_NUMERICHOST it only parses a
// literal address and asks no name server, so it can run inline; with 0 it may block for as long
// as the resolver takes.
Resolution ResolveNow(const std::string& host, int extraFlags) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_protocol = IPPROTO_TCP;
    hints.ai_flags = extraFlags;
    addrinfo* list = nullptr;
    Resolution out;
    int rc = ::getaddrinfo(host.c_str(), nullptr, &hints, &list);
    if (rc != 0) {
        // EAI_SYSTEM only says that the real cause is in errno; the other codes have their own
        // texts.
        out.error = rc == EAI_SYSTEM ? ErrnoText(errno) : ::gai_strerror(rc);
        return out;
    }
    for (addrinfo* ai = list; ai != nullptr; ai = ai->ai_next) {
        if (ai->ai_family != AF_INET && ai->ai_family != AF_INET6) continue;
        // The copy below goes into a sockaddr_storage, which a longer address would overrun.
        if (ai->ai_addrlen > sizeof(sockaddr_storage)) continue;
        TCPSocket::EndPoint ep;
        std::memcpy(&ep.address, ai->ai_addr, ai->ai_addrlen);
        ep.length = ai->ai_addrlen;
        ep.family = ai->ai_family;
        out.endPoint = ep;
        break;
    }
    ::freeaddrinfo(list);
    return out;
}

// A name lookup has no time-out of its own, so it runs aside and the connect checks on it once
// per poll; a late answer is simply dropped.
struct ResolveJob {
    // Guards finished and result, which the helper thread writes while the connect may be looking
    // at them.
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    Resolution result;
};

// Caller and helper thread share ownership of the job, so a caller that has given up can drop its
// pointer while the detached thread still writes its answer; the last owner frees it.
std::shared_ptr<ResolveJob> StartResolve(const std::string& host) {
    auto job = std::make_shared<ResolveJob>();
    try {
        std::thread([job, host] {
            Resolution r = ResolveNow(host, 0);
            std::lock_guard lock(job->mutex);
            job->result = std::move(r);
            job->finished = true;
            job->done.notify_all();
        }).detach();
    } catch (const std::system_error&) {
        // No thread could be started, so the lookup blocks the caller instead. The lock is not
        // needed because nobody else holds the job yet.
        job->result = ResolveNow(host, 0);
        job->finished = true;
    }
    return job;
}

// The answer once it is there by `until`; none before.
std::optional<Resolution> AwaitResolve(ResolveJob& job, Clock::time_point until) {
    std::unique_lock lock(job.mutex);
    // The predicate is tested before any waiting, so a finished answer is found even when `until`
    // is now or already past, and a spurious wake-up is not taken for an answer.
    if (!job.done.wait_until(lock, until, [&] { return job.finished; })) return std::nullopt;
    return job.result;
}

// Tries the host as a literal address first, which spares a thread. The error of that try is
// dropped, since it may only mean that the host is a name.
Resolution ResolveBefore(const std::string& host, Clock::time_point deadline) {
    Resolution numeric = ResolveNow(host, AI_NUMERICHOST);
    if (numeric.endPoint) return numeric;
    auto job = StartResolve(host);
    if (std::optional<Resolution> r = AwaitResolve(*job, deadline)) return *r;
    Resolution timedOut;
    timedOut.error = "name resolution timed out";
    return timedOut;
}

// Any family but AF_INET is treated as IPv6, which holds because ResolveNow lets only those two
// through. htons gives the network byte order: port 80 is stored as the bytes 00 50.
void SetPort(TCPSocket::EndPoint& ep, int port) {
    if (ep.family == AF_INET) {
        reinterpret_cast<sockaddr_in*>(&ep.address)->sin_port = htons(static_cast<std::uint16_t>(port));
    } else {
        reinterpret_cast<sockaddr_in6*>(&ep.address)->sin6_port = htons(static_cast<std::uint16_t>(port));
    }
}

}  // namespace

std::string TCPSocket::EndPoint::FamilyName() const {
    if (family == AF_INET) return "InterNetwork";
    if (family == AF_INET6) return "InterNetworkV6";
    return "Unknown";
}

std::string TCPSocket::EndPoint::ToString() const {
    // Zeroed at the start, so a family that is neither IPv4 nor IPv6 gives an empty string.
    char text[INET6_ADDRSTRLEN] = {};
    if (family == AF_INET) {
        ::inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(&address)->sin_addr, text, sizeof text);
    } else if (family == AF_INET6) {
        ::inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(&address)->sin6_addr, text, sizeof text);
    }
    return text;
}

// Does not call OnClose: the derived part is already destroyed here, so a virtual call could no
// longer reach its override.
TCPSocket::~TCPSocket() {
    m_connect.reset();
    CloseDescriptor();
}

bool TCPSocket::IsConnected() const {
    return m_sock >= 0 && m_connected;
}

int TCPSocket::SocketErrorNumber(int e) {
    // EPIPE (a send after the peer is gone) counts as the socket being shut down.
    static constexpr std::pair<int, int> Table[] = {
        {EINTR, 10004},         {EBADF, 10009},        {EACCES, 10013},          {EFAULT, 10014},
        {EINVAL, 10022},        {EMFILE, 10024},       {EAGAIN, 10035},          {EINPROGRESS, 10036},
        {EALREADY, 10037},      {ENOTSOCK, 10038},     {EDESTADDRREQ, 10039},    {EMSGSIZE, 10040},
        {EPROTOTYPE, 10041},    {ENOPROTOOPT, 10042},  {EPROTONOSUPPORT, 10043}, {ESOCKTNOSUPPORT, 10044},
        {EOPNOTSUPP, 10045},    {EPFNOSUPPORT, 10046}, {EAFNOSUPPORT, 10047},    {EADDRINUSE, 10048},
        {EADDRNOTAVAIL, 10049}, {ENETDOWN, 10050},     {ENETUNREACH, 10051},     {ENETRESET, 10052},
        {ECONNABORTED, 10053},  {ECONNRESET, 10054},   {EPIPE, 10058},           {ENOBUFS, 10055},
        {EISCONN, 10056},       {ENOTCONN, 10057},     {ESHUTDOWN, 10058},       {ETOOMANYREFS, 10059},
        {ETIMEDOUT, 10060},     {ECONNREFUSED, 10061}, {ELOOP, 10062},           {ENAMETOOLONG, 10063},
        {EHOSTDOWN, 10064},     {EHOSTUNREACH, 10065},
    };
    if (e == EWOULDBLOCK) return WouldBlock;
    for (const auto& [posix, wsa] : Table) {
        if (posix == e) return wsa;
    }
    // An unlisted errno of 5, for example, becomes 10005.
    return 10000 + e;  // still positive and still distinct
}

// A lookup that succeeds without an IPv4 or IPv6 entry gives none and logs nothing, since its
// error text is empty.
std::optional<TCPSocket::EndPoint> TCPSocket::GetIPAddress(const std::string& strAddress) {
    Resolution r = ResolveBefore(strAddress, Clock::time_point::max());
    if (!r.error.empty()) {
        DebugUtil::Error(DebugUtil::NET, "SocketManager.GetIPAddress Error\n{0}", r.error);
    }
    return r.endPoint;
}

// A connect under way: the name being resolved, then the socket's handshake.
struct TCPSocket::PendingConnect {
    std::string host;
    int port = 0;
    Clock::time_point deadline;
    std::optional<EndPoint> endPoint;    // known once resolved
    std::shared_ptr<ResolveJob> lookup;  // a name that is not an address, until it answers
    bool handshaking = false;            // connect() issued on m_sock
};

TCPSocket::TCPSocket() = default;

bool TCPSocket::Connect(const std::string& host, int port, int timeoutSec) {
    return Connect(host, port, std::chrono::seconds(timeoutSec));
}

// Each AdvanceConnect(true) waits for a stage or ends the attempt, and FinishConnect empties
// m_connect, which stops the loop. OnConnectFinished therefore runs before this returns.
bool TCPSocket::Connect(const std::string& host, int port, std::chrono::milliseconds timeout) {
    BeginConnect(host, port, timeout);
    while (m_connect) AdvanceConnect(true);
    return IsConnected();
}

void TCPSocket::BeginConnect(const std::string& host, int port, std::chrono::milliseconds timeout) {
    // The new stream must inherit nothing: leftover received bytes would be read as the start of
    // the new server's data, and leftover sends would reach the wrong peer.
    CloseDescriptor();
    m_recvBuf.size = 0;
    m_sendBuf.clear();
    auto pending = std::make_unique<PendingConnect>();
    pending->host = host;
    pending->port = port;
    pending->deadline = Clock::now() + timeout;
    // An address needs no lookup; a name is looked up aside while the frames go on.
    Resolution numeric = ResolveNow(host, AI_NUMERICHOST);
    if (numeric.endPoint) {
        pending->endPoint = numeric.endPoint;
    } else {
        pending->lookup = StartResolve(host);
    }
    // This destroys an earlier attempt, if there is one. Its lookup thread works on its own copy
    // of the host and finishes unnoticed.
    m_connect = std::move(pending);
}

bool TCPSocket::IsConnecting() const {
    return m_connect != nullptr;
}

void TCPSocket::FinishConnect(bool connected) {
    if (!m_connect) return;  // closed while the failure was being reported
    // Emptied before the callback, so OnConnectFinished already sees IsConnecting() false and may
    // begin a new connect that nothing here wipes out afterwards.
    m_connect.reset();
    if (!connected) CloseDescriptor();
    OnConnectFinished(connected);
}

// One call can pass through lookup, socket creation and handshake check in a row, or stop at the
// first stage that has to wait. c, host and port refer into the PendingConnect that FinishConnect
// destroys, so each call of it must be the last step before returning.
void TCPSocket::AdvanceConnect(bool wait) {
    PendingConnect& c = *m_connect;
    const std::string& host = c.host;
    const int port = c.port;

    if (!c.endPoint) {
        // Passing the present time turns the wait into a mere look at the job.
        std::optional<Resolution> resolved = AwaitResolve(*c.lookup, wait ? c.deadline : Clock::now());
        if (!resolved) {
            // With time left, the next step looks again. Past the deadline the missing answer is
            // made into an error, so it takes the same path as a failed lookup.
            if (Clock::now() < c.deadline) return;
            resolved = Resolution{};
            resolved->error = "name resolution timed out";
        }
        c.lookup.reset();
        if (!resolved->error.empty()) {
            DebugUtil::Error(DebugUtil::NET, "SocketManager.GetIPAddress Error\n{0}", resolved->error);
        }
        if (!resolved->endPoint) {
            DebugUtil::Warning(DebugUtil::NET, "[SocketManager:AddConnection] Unknown Server Address - {0}",
                               host);
            FinishConnect(false);
            return;
        }
        c.endPoint = resolved->endPoint;
    }

    if (!c.handshaking) {
        // SetPort keeps only 16 bits, so without this check port 65616 would quietly become 80.
        if (port < 0 || port > 65535) {
            OnErrorMessage(StringUtil::Format(">> connect to {0}:{1} failed. ErrorCode:{2}", host, port,
                                              SocketErrorNumber(EINVAL)));
            FinishConnect(false);
            return;
        }
        EndPoint ep = *c.endPoint;
        SetPort(ep, port);
        DebugUtil::Log(DebugUtil::NET, "!!!!!!!!!!!!!!{0}", ep.FamilyName());
        // SOCK_NONBLOCK lets connect() return at once and leaves the waiting to poll; SOCK_CLOEXEC
        // keeps the descriptor out of programs this process starts.
        m_sock = ::socket(ep.family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_TCP);
        int err = m_sock < 0 ? errno : 0;
        if (err == 0 && ::connect(m_sock, reinterpret_cast<const sockaddr*>(&ep.address), ep.length) != 0) {
            err = errno;
            if (err == EINPROGRESS || err == EINTR) err = 0;  // the handshake goes on
        }
        if (err != 0) {
            OnErrorMessage(StringUtil::Format(">> connect to {0}:{1} failed. ErrorCode:{2}", host, port,
                                              SocketErrorNumber(err)));
            FinishConnect(false);
            return;
        }
        // Later steps go straight to the poll below, as connect() must not be issued again for
        // this handshake.
        c.handshaking = true;
    }

    // A zero-time check from a frame; the waiting form blocks up to the deadline.
    int waitMs = 0;
    if (wait) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(c.deadline - Clock::now());
        // The cast cuts off fractions, so one is added to avoid waking just before the deadline:
        // 2.7 ms left gives 3. The lower bound matters because a negative time makes poll wait
        // without limit, and the upper one keeps the value inside an int.
        waitMs = static_cast<int>(std::clamp<long long>(left.count() + 1, 0, 1 << 30));
    }
    pollfd pfd{m_sock, POLLOUT, 0};
    const int ready = ::poll(&pfd, 1, waitMs);
    // An interrupted poll is no failure; it falls through to the deadline check, and the next step
    // polls again.
    if (ready < 0 && errno != EINTR) {
        const int err = errno;
        OnErrorMessage(StringUtil::Format(">> connect to {0}:{1} failed. ErrorCode:{2}", host, port,
                                          SocketErrorNumber(err)));
        FinishConnect(false);
        return;
    }
    if (ready > 0) {
        // A writable socket only shows that the handshake has ended. SO_ERROR tells how: 0 for
        // success, otherwise the errno of the failure.
        int err = 0;
        socklen_t len = sizeof err;
        if (::getsockopt(m_sock, SOL_SOCKET, SO_ERROR, &err, &len) != 0) err = errno;
        if (err != 0) {
            OnErrorMessage(StringUtil::Format(">> connect to {0}:{1} failed. ErrorCode:{2}", host, port,
                                              SocketErrorNumber(err)));
            FinishConnect(false);
            return;
        }
        // Small packets then leave at once instead of waiting to be merged with later ones.
        int on = 1;
        ::setsockopt(m_sock, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        // Set before FinishConnect, so that OnConnectFinished can already call Send.
        m_connected = true;
        FinishConnect(true);
        return;
    }
    if (Clock::now() >= c.deadline) {
        OnErrorMessage(StringUtil::Format(">> connect to {0}:{1} time out.", host, port));
        FinishConnect(false);
    }
}

// May be called repeatedly. Resetting to -1 keeps a number from being closed twice, by which time
// the system may have given it to another file.
void TCPSocket::CloseDescriptor() {
    if (m_sock >= 0) ::close(m_sock);
    m_sock = -1;
    m_connected = false;
}

void TCPSocket::Disconnect(bool /*bReuseSocket: a POSIX socket is not reused; the next Connect makes one*/) {
    if (m_connect) {
        // A connect under way is given up without a word.
        m_connect.reset();
        CloseDescriptor();
        return;
    }
    if (!IsConnected()) return;
    // Waiting bytes get one non-blocking try; what the kernel does not take is dropped with the
    // buffer below.
    FlushSendBuffer();
    ::shutdown(m_sock, SHUT_RDWR);
    CloseDescriptor();
    m_sendBuf.clear();
    m_recvBuf.size = 0;
}

void TCPSocket::Close(int errCode) {
    if (m_isClosed) return;
    // Set before any callback can run, so a Close called from OnClose or OnErrorMessage returns at
    // once.
    m_isClosed = true;
    m_connect.reset();  // a connect under way ends here, unreported
    try {
        if (IsConnected()) {
            // On the client's own close, requests already handed over still go out if the kernel
            // takes them now; a broken connection has nowhere to send them.
            if (errCode == 0 && !m_sendBuf.empty()) FlushSendBuffer();
            // Asked again because a failed flush calls OnErrorMessage, whose handler may have
            // disconnected already.
            if (IsConnected()) ::shutdown(m_sock, SHUT_RDWR);
        }
        CloseDescriptor();
        m_sendBuf.clear();
        OnClose(errCode);
    } catch (const std::exception& e) {
        OnErrorMessage(e.what());
    }
}

// Empties the queue before the callback, so the same bytes are not tried and reported again on
// later polls. The descriptor stays open here.
void TCPSocket::ReportSendError(int posixErrno) {
    m_sendBuf.clear();
    OnErrorMessage(
        StringUtil::Format("{0} (ErrorCode:{1})", ErrnoText(posixErrno), SocketErrorNumber(posixErrno)));
}

// Sends until the queue is empty or the kernel is full. With 300 bytes queued and 200 taken before
// EAGAIN, the erase at the end leaves the last 100 for the next flush.
bool TCPSocket::FlushSendBuffer() {
    std::size_t sent = 0;
    while (sent < m_sendBuf.size() && IsConnected()) {
        // Without MSG_NOSIGNAL, sending to a peer that is gone would raise SIGPIPE, which by
        // default ends the process.
        ssize_t n = ::send(m_sock, m_sendBuf.data() + sent, m_sendBuf.size() - sent, MSG_NOSIGNAL);
        if (n > 0) {
            sent += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
        int e = n < 0 ? errno : EPIPE;
        ReportSendError(e);
        // Returns without the erase below: ReportSendError has emptied the buffer, so `sent` no
        // longer fits it.
        return false;
    }
    m_sendBuf.erase(m_sendBuf.begin(), m_sendBuf.begin() + static_cast<std::ptrdiff_t>(sent));
    return true;
}

void TCPSocket::Send(const std::uint8_t* data, int dataLen) {
    if (!IsConnected()) {
        OnErrorMessage(">> TCPSocket::Send() : socket is not connected.");
        return;
    }
    if (data == nullptr || dataLen <= 0) return;
    // The limit is 1048576 bytes. With 1048000 waiting, a packet of 500 is still queued, while one
    // of 600 would make 1048600 and ends the connection.
    if (m_sendBuf.size() + static_cast<std::size_t>(dataLen) > MaxPendingSend) {
        // The peer has stopped reading; queueing more would only grow without bound.
        OnErrorMessage(StringUtil::Format(">> TCPSocket::Send() : ErrorCode : {0}", NoBufferSpace));
        Close(NoBufferSpace);
        return;
    }
    // Bytes already waiting go first, so packets never overtake each other.
    m_sendBuf.insert(m_sendBuf.end(), data, data + dataLen);
    FlushSendBuffer();
}

// Does at most one recv per call, so a fast peer cannot hold up the frame; the rest stays in the
// kernel until the next poll. An exception from a callback ends this poll and goes to
// OnErrorMessage.
void TCPSocket::Poll() {
    try {
        if (m_connect) {
            AdvanceConnect(false);
            // The report may have closed or replaced this connection.
            if (!IsConnected() || m_isClosed) return;
        }
        if (!m_sendBuf.empty()) FlushSendBuffer();
        // The flush may have reported an error whose handler ended the connection.
        if (!IsConnected()) return;

        pollfd pfd{m_sock, POLLIN, 0};
        int ready = ::poll(&pfd, 1, 0);
        if (ready < 0) {
            if (errno == EINTR) return;
            int code = SocketErrorNumber(errno);
            OnErrorMessage(StringUtil::Format(">> TCPSocket.Poll() : ErrorCode : {0}", code));
            Close(code);
            return;
        }
        // Hang-ups and errors also go on to recv, which returns 0 or the error number, so both end
        // in the closing code below.
        if (ready == 0 || (pfd.revents & (POLLIN | POLLHUP | POLLERR)) == 0) return;

        int room = BufferSize - m_recvBuf.size;
        if (room <= 0) {
            // A read step that never consumes a full buffer cannot make progress on this stream.
            m_recvBuf.size = 0;
            return;
        }
        ssize_t n =
            ::recv(m_sock, m_recvBuf.stream.data() + m_recvBuf.size, static_cast<std::size_t>(room), 0);
        // As room is above zero, 0 can only mean that the peer has ended its side.
        if (n == 0) {
            Close(static_cast<int>(SOCKET_ERROR::unknown));
            return;
        }
        if (n < 0) {
            int code = SocketErrorNumber(errno);
            if (code == WouldBlock || errno == EINTR) return;
            OnErrorMessage(StringUtil::Format(">> TCPSocket.Poll() : ErrorCode : {0}", code));
            Close(code);
            return;
        }
        m_recvBuf.size += static_cast<int>(n);
        ReadStep();
    } catch (const std::exception& e) {
        OnErrorMessage(e.what());
    }
}

// Offers the front of the buffer until OnRead wants more. With 100 bytes held and 40 used, the
// other 60 move to the front and are offered again; a 0 then leaves them there for the next poll
// to add to.
void TCPSocket::ReadStep() {
    while (m_recvBuf.size > 0) {
        int used = OnRead(m_recvBuf.stream.data(), m_recvBuf.size);
        if (used == 0) return;
        if (used < 0 || used > m_recvBuf.size || m_isClosed) {
            // Corrupt stream, or the connection ended while a packet was handled: what is left
            // belongs to no one.
            m_recvBuf.size = 0;
            return;
        }
        std::memmove(m_recvBuf.stream.data(), m_recvBuf.stream.data() + used,
                     static_cast<std::size_t>(m_recvBuf.size - used));
        m_recvBuf.size -= used;
    }
}
