#include "server/ChannelListener.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/resource.h>
#include <sys/socket.h>

#include <algorithm>
#include <chrono>
#include <utility>
#include <vector>

namespace server {

class TcpConnection final : public SessionLink, public std::enable_shared_from_this<TcpConnection> {
public:
    TcpConnection(ChannelListener& owner, asio::ip::tcp::socket socket)
        : m_owner(owner), m_socket(std::move(socket)) {}

    void Start(Session* session) {
        m_session = session;
        asio::error_code ignored;
        m_socket.non_blocking(true, ignored);
        Read();
    }

    // Copies the bytes, so the caller's span need only last for the call. After Finish or a drop
    // they are discarded.
    void Write(std::span<const std::uint8_t> bytes) override {
        if (m_finished || m_dropping) return;
        // A peer that does not read its answers would hold them here without end: past the cap
        // its connection is dropped, queued bytes and all.
        const auto limit = static_cast<std::size_t>(std::max(0, m_owner.m_core.Settings().MaxSendQueueBytes));
        // With a limit of 1000, 600 bytes in flight and 300 pending, 100 more fit and 101 drop the
        // peer. Bytes in flight count in full until their whole write completes.
        if (m_pending.size() + m_inFlight.size() + bytes.size() > limit) {
            // Set before the core is called, so that anything written while the session closes
            // returns at the top.
            m_dropping = true;
            if (m_session) m_owner.m_core.Close(*m_session, "answers not read (send queue full)");
            PostFinish();
            return;
        }
        m_pending.insert(m_pending.end(), bytes.begin(), bytes.end());
        if (!m_writing) Flush();
    }

    // With output still queued, the write handler finishes the connection after the last byte.
    // Later calls do not move m_closeAt, so the linger time runs from the first.
    void Close() override {
        if (m_closeRequested) return;
        m_closeRequested = true;
        m_closeAt = std::chrono::steady_clock::now();
        if (!m_writing && m_pending.empty()) PostFinish();
    }

    // Closed, but its last answers have not gone out in the linger time: the peer is not reading.
    bool Lingering(std::chrono::steady_clock::time_point now, std::chrono::seconds linger) const {
        return m_closeRequested && !m_finished && now - m_closeAt >= linger;
    }

    // Reached from read and write errors, posted ends, the tick and Stop, but takes effect once.
    // m_session is cleared before Release, so no later handler can use the released session.
    void Finish() {
        if (m_finished) return;
        m_finished = true;
        asio::error_code ignored;
        m_socket.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
        m_socket.close(ignored);
        if (m_session) {
            Session* s = m_session;
            m_session = nullptr;
            m_owner.m_core.Release(*s);
        }
        m_owner.Forget(shared_from_this());
    }

private:
    // Never release the session from inside the core's own call.
    void PostFinish() {
        asio::post(m_socket.get_executor(), [self = shared_from_this()] { self->Finish(); });
    }

    // An idle connection holds no read buffer: it waits until bytes are there, then reads them
    // into the listener's one buffer; the core keeps only a partial packet.
    void Read() {
        m_socket.async_wait(
            asio::socket_base::wait_read, [self = shared_from_this()](const asio::error_code& ec) {
                if (self->m_finished) return;
                if (ec) return self->Finish();
                std::vector<std::uint8_t>& buffer = self->m_owner.m_readBuffer;
                asio::error_code read;
                const std::size_t n = self->m_socket.read_some(asio::buffer(buffer), read);
                if (read == asio::error::would_block || read == asio::error::try_again) return self->Read();
                if (read) return self->Finish();
                if (self->m_session)
                    self->m_owner.m_core.Receive(*self->m_session, std::span(buffer.data(), n));
                if (!self->m_closeRequested) self->Read();
            });
    }

    // Neither queue keeps its memory once written: an idle connection holds no send buffer.
    void Flush() {
        m_writing = true;
        m_inFlight = std::exchange(m_pending, {});
        asio::async_write(m_socket, asio::buffer(m_inFlight),
                          [self = shared_from_this()](const asio::error_code& ec, std::size_t) {
                              self->m_writing = false;
                              if (self->m_finished) return;
                              if (ec) return self->Finish();
                              self->m_inFlight = {};
                              if (!self->m_pending.empty()) return self->Flush();
                              if (self->m_closeRequested) self->Finish();
                          });
    }

    ChannelListener& m_owner;
    asio::ip::tcp::socket m_socket;
    Session* m_session = nullptr;
    std::vector<std::uint8_t> m_pending;
    std::vector<std::uint8_t> m_inFlight;
    std::chrono::steady_clock::time_point m_closeAt;
    bool m_writing = false;
    bool m_closeRequested = false;
    bool m_dropping = false;
    bool m_finished = false;
};

namespace {

// Signed-in sessions are never closed for silence; keep-alive probes find the peers that are gone.
void KeepAlive(asio::ip::tcp::socket& socket, const ServerSettings& settings) {
    if (settings.KeepAliveIdleSec <= 0) return;
    asio::error_code ignored;
    socket.set_option(asio::socket_base::keep_alive(true), ignored);
    const int fd = socket.native_handle();
    const int idle = settings.KeepAliveIdleSec;
    const int interval = std::max(1, settings.KeepAliveIntervalSec);
    const int count = std::max(1, settings.KeepAliveCount);
    ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPIDLE, &idle, sizeof idle);
    ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPINTVL, &interval, sizeof interval);
    ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPCNT, &count, sizeof count);
}

}  // namespace

DescriptorShares ShareDescriptors(long long openFiles, int maxChannel, int maxHttp, bool httpOn) {
    const long long room = std::max(2LL, openFiles - DescriptorReserve);
    DescriptorShares s;
    s.http = httpOn ? static_cast<int>(std::min<long long>(maxHttp, std::max(1LL, room / 4))) : 0;
    s.channel = static_cast<int>(std::min<long long>(maxChannel, std::max(1LL, room - s.http)));
    return s;
}

ChannelListener::ChannelListener(asio::io_context& io, ServerCore& core)
    : m_core(core), m_acceptor(io), m_sweep(io), m_acceptPause(io), m_readBuffer(ReadBufferBytes) {}

ChannelListener::~ChannelListener() {  // NOLINT(bugprone-exception-escape)
    Stop();
}

// On failure `error` gives the reason, and neither accepting nor the tick has begun.
bool ChannelListener::Start(const std::string& address, std::uint16_t port, std::string& error) {
    asio::error_code ec;
    // make_address parses literal addresses and resolves no names, so localhost is translated
    // here.
    const auto ip = asio::ip::make_address(address == "localhost" ? "127.0.0.1" : address, ec);
    if (ec) {
        error = "bad bind address \"" + address + "\": " + ec.message();
        return false;
    }
    const asio::ip::tcp::endpoint endpoint(ip, port);
    m_acceptor.open(endpoint.protocol(), ec);
    // Each step runs only if the ones before it succeeded, so `ec` keeps the first failure.
    if (!ec) m_acceptor.set_option(asio::ip::tcp::acceptor::reuse_address(true), ec);
    if (!ec) m_acceptor.bind(endpoint, ec);
    if (!ec) m_acceptor.listen(asio::socket_base::max_listen_connections, ec);
    if (ec) {
        error = "cannot listen on " + address + ":" + std::to_string(port) + ": " + ec.message();
        return false;
    }
    // Read back from the socket, because with port 0 the system picks the port.
    m_port = m_acceptor.local_endpoint().port();
    // Comes before the first accept, so the cap already holds for the first peer.
    CapByDescriptors();
    Accept();
    Tick();
    return true;
}

void ChannelListener::CapByDescriptors() {
    // Past the descriptors an accept fails and later peers wait unserved in the backlog; below
    // them a connection over the limit is accepted and closed at once. The reserve is for the
    // store, the log and the accept of a refused peer; the HTTP service's share is left besides.
    rlimit files{};
    if (::getrlimit(RLIMIT_NOFILE, &files) != 0 || files.rlim_cur == RLIM_INFINITY) return;
    const long long left = static_cast<long long>(files.rlim_cur) - DescriptorReserve - m_leftForOthers;
    const rlim_t room = left > 1 ? static_cast<rlim_t>(left) : 1;
    if (room >= static_cast<rlim_t>(m_core.Settings().MaxConnections)) return;
    m_core.CapConnections(static_cast<int>(room));
    base::Logger(CORE)->warn(
        "{} descriptors allow {} connections: Limits.MaxConnections ({}) is capped there", files.rlim_cur,
        room, m_core.Settings().MaxConnections);
}

void ChannelListener::Accept() {
    m_acceptor.async_accept([this](const asio::error_code& ec, asio::ip::tcp::socket socket) {
        if (m_stopped) return;
        if (!ec) {
            asio::error_code ignored;
            socket.set_option(asio::ip::tcp::no_delay(true), ignored);
            KeepAlive(socket, m_core.Settings());
            const auto remote = socket.remote_endpoint(ignored);
            auto conn = std::make_shared<TcpConnection>(*this, std::move(socket));
            Session* session = ignored ? nullptr : m_core.Open(remote.address().to_string(), *conn);
            if (session) {
                m_connections.insert(conn);
                conn->Start(session);
            }
            if (m_acceptFailures > 0)
                base::Logger(CORE)->warn("accepting again after {} failed accepts", m_acceptFailures);
            m_acceptFailures = 0;
        } else if (ec != asio::error::operation_aborted) {
            // Out of descriptors the next accept fails at once as well: pause instead of spinning,
            // and log the first failure of a run only.
            if (m_acceptFailures++ == 0) base::Logger(CORE)->warn("accept failed: {}", ec.message());
            m_acceptPause.expires_after(std::chrono::milliseconds(100));
            m_acceptPause.async_wait([this](const asio::error_code& wait) {
                if (!wait && !m_stopped) Accept();
            });
            return;
        }
        Accept();
    });
}

void ChannelListener::Tick() {
    m_sweep.expires_after(std::chrono::seconds(1));
    m_sweep.async_wait([this](const asio::error_code& ec) {
        if (ec || m_stopped) return;
        m_core.Sweep();
        const auto now = std::chrono::steady_clock::now();
        const std::chrono::seconds linger(std::max(0, m_core.Settings().CloseLingerSec));
        // Collected first because Finish calls Forget on the listener, which must not change the
        // set during the loop over it.
        std::vector<std::shared_ptr<TcpConnection>> stuck;
        for (const auto& c : m_connections)
            if (c->Lingering(now, linger)) stuck.push_back(c);
        for (const auto& c : stuck) c->Finish();
        Tick();
    });
}

// Also run by the destructor; a second call does nothing. The flag is set first, so handlers still
// to run return without starting another accept or tick.
void ChannelListener::Stop() {
    if (m_stopped) return;
    m_stopped = true;
    asio::error_code ignored;
    m_acceptor.close(ignored);
    m_sweep.cancel();
    m_acceptPause.cancel();
    // Moved out so that the Forget calls made by Finish cannot disturb this loop.
    auto all = std::move(m_connections);
    m_connections.clear();
    for (const auto& c : all) c->Finish();
}

}  // namespace server
