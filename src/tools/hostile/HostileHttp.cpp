// The attacks on the HTTP port: header lines without end, clients that send a byte now and then,
// and one address opening more connections than it may. Beside them a lookup is asked for now and
// then from an address of its own, which must be answered at once whatever the attackers hold.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "tools/hostile/HostileRun.h"
#include "tools/hostile/RawConnection.h"

namespace hostile {
namespace {

void Pause(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// One HTTP connection on a non-blocking socket from a loopback source address of its choice.
class HttpPeer {
public:
    HttpPeer() = default;
    ~HttpPeer() { Close(); }
    HttpPeer(const HttpPeer&) = delete;
    HttpPeer& operator=(const HttpPeer&) = delete;

    bool Open(const std::string& source, const std::string& host, int port) {
        Close();
        received.clear();
        m_closed = false;
        m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (m_fd < 0) return false;
#ifdef IP_BIND_ADDRESS_NO_PORT
        const int noPort = 1;
        ::setsockopt(m_fd, IPPROTO_IP, IP_BIND_ADDRESS_NO_PORT, &noPort, sizeof noPort);
#endif
        sockaddr_in from{};
        from.sin_family = AF_INET;
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(static_cast<std::uint16_t>(port));
        if (::inet_pton(AF_INET, source.c_str(), &from.sin_addr) != 1 ||
            ::inet_pton(AF_INET, host.c_str(), &to.sin_addr) != 1 ||
            ::bind(m_fd, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0 ||
            ::connect(m_fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
            Close();
            return false;
        }
        ::fcntl(m_fd, F_SETFL, ::fcntl(m_fd, F_GETFL) | O_NONBLOCK);
        return true;
    }
    void Close() {
        if (m_fd >= 0) ::close(m_fd);
        m_fd = -1;
    }
    bool IsOpen() const {
        return m_fd >= 0;
    }

    // False once the server has closed or reset; waits at most a second for room to send.
    bool Send(std::string_view bytes) {
        const auto end = RawConnection::Now() + 1000;
        while (!bytes.empty() && m_fd >= 0) {
            const auto n = ::send(m_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (n > 0) {
                bytes.remove_prefix(static_cast<std::size_t>(n));
                continue;
            }
            if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return !(m_closed = true);
            if (RawConnection::Now() >= end) return true;  // the server does not read: not closed
            if (!Drain()) return false;
            pollfd p{m_fd, POLLOUT, 0};
            ::poll(&p, 1, 50);
        }
        return m_fd >= 0;
    }
    // Reads what is there; false when the server has closed.
    bool Drain() {
        char buf[4096];
        while (m_fd >= 0) {
            const auto n = ::recv(m_fd, buf, sizeof buf, MSG_DONTWAIT);
            if (n > 0) {
                if (received.size() < 65536) received.append(buf, static_cast<std::size_t>(n));
                continue;
            }
            if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) m_closed = true;
            break;
        }
        return !m_closed;
    }
    bool WaitClosed(int waitMs) {
        const auto end = RawConnection::Now() + waitMs;
        while (Drain()) {
            const auto left = end - RawConnection::Now();
            if (left <= 0) return false;
            pollfd p{m_fd, POLLIN, 0};
            ::poll(&p, 1, static_cast<int>(std::min<std::int64_t>(left, 100)));
        }
        return true;
    }
    // Waits for a whole answer's status line; 0 when none came in time.
    int Status(int waitMs) {
        const auto end = RawConnection::Now() + waitMs;
        while (received.find("\r\n") == std::string::npos && RawConnection::Now() < end) {
            if (!Drain()) break;
            pollfd p{m_fd, POLLIN, 0};
            ::poll(&p, 1, 50);
        }
        if (received.rfind("HTTP/1.1 ", 0) != 0 || received.size() < 12) return 0;
        return std::atoi(received.c_str() + 9);
    }
    int Fd() const {
        return m_fd;
    }
    std::string received;

private:
    int m_fd = -1;
    bool m_closed = false;
};

}  // namespace

// Header lines without end: the server must close the connection at its header limit, long
// before the bytes sent could grow its memory.
void HostileRun::HttpHeaderStream() {
    Tally& t = NewTally("HTTP header lines without end", true);
    std::string lines;
    for (int i = 0; i < 10; ++i) lines += "X-h: " + std::string(95, 'v') + "\r\n";
    while (!Stopping()) {
        HttpPeer c;
        if (!c.Open(NextAddress(), m_o.host, m_o.httpPort)) {
            Pause(100);
            continue;
        }
        ++t.tries;
        bool open = c.Send("GET /api/lb HTTP/1.1\r\nHost: dorvani\r\n");
        std::size_t sent = 0;
        while (open && sent < (1u << 20) && !Stopping()) {
            open = c.Send(lines) && c.Drain();
            sent += lines.size();
        }
        if (!open || c.WaitClosed(2000))
            t.Closed();
        else if (!Stopping())
            ++t.answered;  // a megabyte of headers taken
        Pause(100);
    }
}

// Clients that send a byte a second and never end their request: each must be closed at the
// request's deadline, and a lookup from another address must be answered meanwhile.
void HostileRun::HttpSlowClients() {
    Tally& slow = NewTally("slow HTTP client (a byte a second)", true, {}, true);
    Tally& lookup = NewTally("lookup beside slow HTTP clients", false, {200});
    struct Slow {
        HttpPeer c;
        std::int64_t opened = 0;
        std::int64_t lastByte = 0;
        std::size_t sent = 0;
    };
    const std::string request = "GET /api/lb HTTP/1.1\r\nHost: dorvani\r\nX-Slow: " + std::string(4000, 's');
    std::vector<Slow> held(40);
    auto open = [&](Slow& s) {
        s.opened = s.lastByte = RawConnection::Now();
        s.sent = 0;
        if (s.c.Open(NextAddress(), m_o.host, m_o.httpPort)) ++slow.tries;
    };
    for (auto& s : held) open(s);
    const std::int64_t deadlineMs = m_o.httpTimeoutSec * 1000L;
    std::int64_t nextLookup = 0;
    while (!Stopping()) {
        const auto now = RawConnection::Now();
        for (auto& s : held) {
            if (!s.c.IsOpen()) {
                open(s);
                continue;
            }
            if (!s.c.Drain()) {
                // Closed: near its deadline is right; long after it, the deadline did not hold.
                if (now - s.opened <= deadlineMs + 3000)
                    slow.Closed();
                else
                    ++slow.answered;
                open(s);
            } else if (now - s.opened > deadlineMs + 3000) {
                ++slow.answered;  // open far past the deadline
                open(s);
            } else if (now - s.lastByte >= 1000) {
                s.c.Send(std::string_view(request).substr(s.sent % request.size(), 1));
                ++s.sent;
                s.lastByte = now;
            }
        }
        if (now >= nextLookup) {
            nextLookup = now + 2000;
            HttpPeer c;
            ++lookup.tries;
            const bool asked = c.Open(NextAddress(), m_o.host, m_o.httpPort) &&
                               c.Send("GET /api/lb HTTP/1.1\r\nHost: dorvani\r\nConnection: close\r\n\r\n");
            const int status = asked ? c.Status(2000) : 0;
            if (status == 0)
                ++lookup.answered;  // no answer within two seconds: the slow ones held it
            else
                lookup.Code(status);
        }
        Pause(100);
    }
    for (auto& s : held)
        if (s.c.IsOpen() && s.c.Drain()) ++slow.openAtEnd;
}

// One address opens its cap of connections and a few more: those past the cap are closed at once.
void HostileRun::HttpConnectionFlood() {
    Tally& capped = NewTally("past the HTTP per-address cap", true);
    while (!Stopping()) {
        const std::string one = NextAddress();
        std::vector<HttpPeer> full(static_cast<std::size_t>(m_o.httpPerAddress));
        for (auto& c : full) c.Open(one, m_o.host, m_o.httpPort);
        Pause(200);
        for (int i = 0; i < 4; ++i) {
            HttpPeer extra;
            ++capped.tries;
            if (!extra.Open(one, m_o.host, m_o.httpPort) || extra.WaitClosed(1000))
                capped.Closed();
            else
                ++capped.answered;
        }
        Pause(1000);
    }
}

}  // namespace hostile
