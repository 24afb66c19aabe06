#pragma once
// Plain loopback sockets for the tests that speak bytes of their own (HTTP, half requests): a
// connection from a source address of its choice, sends that never raise SIGPIPE, and reads
// that tell a close by the server.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <string_view>

namespace servertest {

class RawSocket {
public:
    // From `source` (any 127.x.y.z) to 127.0.0.1:port.
    RawSocket(int port, const std::string& source = "127.0.0.1") {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        if (m_fd < 0) return;
        sockaddr_in from{};
        from.sin_family = AF_INET;
        ::inet_pton(AF_INET, source.c_str(), &from.sin_addr);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(static_cast<std::uint16_t>(port));
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::bind(m_fd, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0 ||
            ::connect(m_fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
            ::close(m_fd);
            m_fd = -1;
        }
    }
    ~RawSocket() {
        if (m_fd >= 0) ::close(m_fd);
    }
    RawSocket(const RawSocket&) = delete;
    RawSocket& operator=(const RawSocket&) = delete;

    bool Open() const { return m_fd >= 0; }

    // False once the server has closed (or reset) the connection.
    bool Send(std::string_view bytes) {
        while (!bytes.empty()) {
            const auto n = ::send(m_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (n <= 0) return false;
            bytes.remove_prefix(static_cast<std::size_t>(n));
        }
        return true;
    }

    // Reads what comes within `waitMs` into `received`; true when the server closed meanwhile.
    bool ClosedWithin(int waitMs) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
        char buf[4096];
        while (std::chrono::steady_clock::now() < end) {
            pollfd p{m_fd, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0) continue;
            const auto n = ::recv(m_fd, buf, sizeof buf, MSG_DONTWAIT);
            if (n <= 0) return true;
            received.append(buf, static_cast<std::size_t>(n));
        }
        return false;
    }

    // Reads until `bytes` bytes have come, the server closed, or `waitMs` passed.
    void ReadAtLeast(std::size_t bytes, int waitMs) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
        char buf[4096];
        while (received.size() < bytes && std::chrono::steady_clock::now() < end) {
            pollfd p{m_fd, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0) continue;
            const auto n = ::recv(m_fd, buf, sizeof buf, MSG_DONTWAIT);
            if (n <= 0) return;
            received.append(buf, static_cast<std::size_t>(n));
        }
    }

    std::string received;

private:
    int m_fd = -1;
};

}  // namespace servertest
