#include "network/TCPSocket.h"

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

#include "network/SocketApi.h"
#include "shell/DebugUtil.h"

namespace {

using Clock = std::chrono::steady_clock;

std::string ErrnoText(int posixErrno) {
    return std::generic_category().message(posixErrno);
}

struct Resolution {
    std::optional<TCPSocket::EndPoint> endPoint;
    std::string error;  // the resolver's failure text, empty on success or when nothing matched
};

Resolution ResolveNow(const std::string& host, bool numericOnly) {
    Resolution out;
    // No name is no server (Windows' resolver would answer with this machine).
    if (host.empty()) return out;
    if (auto address = sock::Resolve(host, numericOnly, out.error)) {
        TCPSocket::EndPoint ep;
        ep.address = *address;
        ep.family = address->family;
        out.endPoint = ep;
    }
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

std::shared_ptr<ResolveJob> StartResolve(const std::string& host) {
    auto job = std::make_shared<ResolveJob>();
    try {
        std::thread([job, host] {
            Resolution r = ResolveNow(host, false);
            std::lock_guard lock(job->mutex);
            job->result = std::move(r);
            job->finished = true;
            job->done.notify_all();
        }).detach();
    } catch (const std::system_error&) {
        job->result = ResolveNow(host, false);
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

Resolution ResolveBefore(const std::string& host, Clock::time_point deadline) {
    Resolution numeric = ResolveNow(host, true);
    if (numeric.endPoint) return numeric;
    auto job = StartResolve(host);
    if (std::optional<Resolution> r = AwaitResolve(*job, deadline)) return *r;
    Resolution timedOut;
    timedOut.error = "name resolution timed out";
    return timedOut;
}

}  // namespace

std::string TCPSocket::EndPoint::FamilyName() const {
    if (!address.length) return "Unknown";
    return address.v6 ? "InterNetworkV6" : "InterNetwork";
}

std::string TCPSocket::EndPoint::ToString() const {
    return sock::ToString(address);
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
    return sock::WsaNumber(e);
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
    CloseDescriptor();
    m_recvBuf.size = 0;
    m_sendBuf.clear();
    auto pending = std::make_unique<PendingConnect>();
    pending->host = host;
    pending->port = port;
    pending->deadline = Clock::now() + timeout;
    // An address needs no lookup; a name is looked up aside while the frames go on.
    Resolution numeric = ResolveNow(host, true);
    if (numeric.endPoint) {
        pending->endPoint = numeric.endPoint;
    } else {
        pending->lookup = StartResolve(host);
    }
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

void TCPSocket::AdvanceConnect(bool wait) {
    PendingConnect& c = *m_connect;
    const std::string& host = c.host;
    const int port = c.port;

    if (!c.endPoint) {
        std::optional<Resolution> resolved = AwaitResolve(*c.lookup, wait ? c.deadline : Clock::now());
        if (!resolved) {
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
        if (port < 0 || port > 65535) {
            OnErrorMessage(StringUtil::Format(">> connect to {0}:{1} failed. ErrorCode:{2}", host, port,
                                              SocketErrorNumber(EINVAL)));
            FinishConnect(false);
            return;
        }
        EndPoint ep = *c.endPoint;
        sock::SetPort(ep.address, port);
        DebugUtil::Log(DebugUtil::NET, "!!!!!!!!!!!!!!{0}", ep.FamilyName());
        m_sock = sock::Open(ep.address);
        int err = m_sock < 0 ? errno : 0;
        if (err == 0 && sock::Connect(m_sock, ep.address) != 0) {
            err = errno;
            if (err == EINPROGRESS || err == EINTR) err = 0;  // the handshake goes on
        }
        if (err != 0) {
            OnErrorMessage(StringUtil::Format(">> connect to {0}:{1} failed. ErrorCode:{2}", host, port,
                                              SocketErrorNumber(err)));
            FinishConnect(false);
            return;
        }
        c.handshaking = true;
    }

    // A zero-time check from a frame; the waiting form blocks up to the deadline.
    int waitMs = 0;
    if (wait) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(c.deadline - Clock::now());
        waitMs = static_cast<int>(std::clamp<long long>(left.count() + 1, 0, 1 << 30));
    }
    const int ready = sock::PollOne(m_sock, sock::PollOut, waitMs, nullptr);
    if (ready < 0 && errno != EINTR) {
        const int err = errno;
        OnErrorMessage(StringUtil::Format(">> connect to {0}:{1} failed. ErrorCode:{2}", host, port,
                                          SocketErrorNumber(err)));
        FinishConnect(false);
        return;
    }
    if (ready > 0) {
        const int err = sock::PendingError(m_sock);
        if (err != 0) {
            OnErrorMessage(StringUtil::Format(">> connect to {0}:{1} failed. ErrorCode:{2}", host, port,
                                              SocketErrorNumber(err)));
            FinishConnect(false);
            return;
        }
        sock::SetNoDelay(m_sock);
        m_connected = true;
        FinishConnect(true);
        return;
    }
    if (Clock::now() >= c.deadline) {
        OnErrorMessage(StringUtil::Format(">> connect to {0}:{1} time out.", host, port));
        FinishConnect(false);
    }
}

void TCPSocket::CloseDescriptor() {
    if (m_sock >= 0) sock::Close(m_sock);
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
    FlushSendBuffer();
    sock::ShutdownBoth(m_sock);
    CloseDescriptor();
    m_sendBuf.clear();
    m_recvBuf.size = 0;
}

void TCPSocket::Close(int errCode) {
    if (m_isClosed) return;
    m_isClosed = true;
    m_connect.reset();  // a connect under way ends here, unreported
    try {
        if (IsConnected()) {
            // On the client's own close, requests already handed over still go out if the kernel
            // takes them now; a broken connection has nowhere to send them.
            if (errCode == 0 && !m_sendBuf.empty()) FlushSendBuffer();
            if (IsConnected()) sock::ShutdownBoth(m_sock);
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

bool TCPSocket::FlushSendBuffer() {
    std::size_t sent = 0;
    while (sent < m_sendBuf.size() && IsConnected()) {
        const long n = sock::Send(m_sock, m_sendBuf.data() + sent, m_sendBuf.size() - sent);
        if (n > 0) {
            sent += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
        int e = n < 0 ? errno : EPIPE;
        ReportSendError(e);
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

void TCPSocket::Poll() {
    try {
        if (m_connect) {
            AdvanceConnect(false);
            // The report may have closed or replaced this connection.
            if (!IsConnected() || m_isClosed) return;
        }
        if (!m_sendBuf.empty()) FlushSendBuffer();
        if (!IsConnected()) return;

        short revents = 0;
        int ready = sock::PollOne(m_sock, sock::PollIn, 0, &revents);
        if (ready < 0) {
            if (errno == EINTR) return;
            int code = SocketErrorNumber(errno);
            OnErrorMessage(StringUtil::Format(">> TCPSocket.Poll() : ErrorCode : {0}", code));
            Close(code);
            return;
        }
        if (ready == 0 || (revents & (sock::PollIn | sock::PollHangUp)) == 0) return;

        int room = BufferSize - m_recvBuf.size;
        if (room <= 0) {
            // A read step that never consumes a full buffer cannot make progress on this stream.
            m_recvBuf.size = 0;
            return;
        }
        const long n =
            sock::Receive(m_sock, m_recvBuf.stream.data() + m_recvBuf.size, static_cast<std::size_t>(room));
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
