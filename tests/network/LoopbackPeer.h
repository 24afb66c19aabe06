#pragma once
// The far end of a loopback connection for the network tests: a listening socket on 127.0.0.1 or
// ::1 with a free port, the accepted connection, and plain blocking-with-time-out reads and writes.
// Nothing here ever talks to an address outside loopback.
#include <chrono>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "TestSockets.h"

namespace nettest {

class Fd {
public:
    explicit Fd(int fd = -1) : m_fd(fd) {}
    Fd(Fd&& o) noexcept : m_fd(o.m_fd) { o.m_fd = -1; }
    Fd& operator=(Fd&& o) noexcept {
        if (this != &o) {
            Reset();
            m_fd = o.m_fd;
            o.m_fd = -1;
        }
        return *this;
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() { Reset(); }
    void Reset() {
        if (m_fd >= 0) raw::Close(m_fd);
        m_fd = -1;
    }
    int Get() const { return m_fd; }
    bool Valid() const { return m_fd >= 0; }

private:
    int m_fd;
};

// Pumps `step` (one frame of the client) until `done` holds or about two seconds have passed.
inline bool PumpUntil(const std::function<void()>& step, const std::function<bool()>& done,
                      int maxFrames = 2000) {
    for (int i = 0; i < maxFrames; ++i) {
        step();
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));  // give the kernel's loopback a moment
    }
    return done();
}

class LoopbackListener {
public:
    // family AF_INET (127.0.0.1) or AF_INET6 (::1); backlog as given to listen().
    explicit LoopbackListener(int family = AF_INET, int backlog = 8, int receiveBuffer = 0)
        : m_family(family) {
        m_listen = Fd(raw::Socket(family, false));
        if (!m_listen.Valid()) return;
        raw::SetOption(m_listen.Get(), SOL_SOCKET, SO_REUSEADDR, 1);
        if (receiveBuffer > 0) raw::SetOption(m_listen.Get(), SOL_SOCKET, SO_RCVBUF, receiveBuffer);
        sockaddr_storage ss{};
        socklen_t len = 0;
        if (family == AF_INET) {
            auto* a = reinterpret_cast<sockaddr_in*>(&ss);
            a->sin_family = AF_INET;
            a->sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            len = sizeof(sockaddr_in);
        } else {
            auto* a = reinterpret_cast<sockaddr_in6*>(&ss);
            a->sin6_family = AF_INET6;
            a->sin6_addr = in6addr_loopback;
            len = sizeof(sockaddr_in6);
        }
        if (::bind(m_listen.Get(), reinterpret_cast<sockaddr*>(&ss), len) != 0 ||
            ::listen(m_listen.Get(), backlog) != 0) {
            m_listen.Reset();
            return;
        }
        socklen_t got = sizeof ss;
        ::getsockname(m_listen.Get(), reinterpret_cast<sockaddr*>(&ss), &got);
        m_port = family == AF_INET ? ntohs(reinterpret_cast<sockaddr_in*>(&ss)->sin_port)
                                   : ntohs(reinterpret_cast<sockaddr_in6*>(&ss)->sin6_port);
    }

    bool Valid() const { return m_listen.Valid(); }
    int Port() const { return m_port; }
    std::string Host() const { return m_family == AF_INET ? "127.0.0.1" : "::1"; }
    int ListenFd() const { return m_listen.Get(); }
    void StopListening() { m_listen.Reset(); }

    // Accepts the next pending connection (waits up to `waitMs`).
    bool Accept(int waitMs = 2000) {
        if (raw::Poll(m_listen.Get(), raw::PollIn, waitMs) <= 0) return false;
        m_conn = Fd(raw::Accept(m_listen.Get()));
        return m_conn.Valid();
    }
    bool Connected() const { return m_conn.Valid(); }
    int ConnFd() const { return m_conn.Get(); }

    void Write(const std::vector<std::uint8_t>& bytes) {
        std::size_t sent = 0;
        while (sent < bytes.size()) {
            const long n = raw::Send(m_conn.Get(), bytes.data() + sent, bytes.size() - sent);
            if (n <= 0) return;
            sent += static_cast<std::size_t>(n);
        }
    }

    // Reads whatever arrives within `waitMs` (at most `max` bytes); empty on time-out or close.
    std::vector<std::uint8_t> ReadSome(int waitMs = 2000, std::size_t max = 65536) {
        std::vector<std::uint8_t> out(max);
        if (raw::Poll(m_conn.Get(), raw::PollIn, waitMs) <= 0) return {};
        const long n = raw::Recv(m_conn.Get(), out.data(), out.size());
        if (n <= 0) return {};
        out.resize(static_cast<std::size_t>(n));
        return out;
    }

    // Reads exactly `count` bytes, or fewer when the stream stalls for `waitMs`.
    std::vector<std::uint8_t> ReadExactly(std::size_t count, int waitMs = 2000) {
        std::vector<std::uint8_t> out;
        while (out.size() < count) {
            auto chunk = ReadSome(waitMs, count - out.size());
            if (chunk.empty()) break;
            out.insert(out.end(), chunk.begin(), chunk.end());
        }
        return out;
    }

    // Closes the accepted connection gracefully, or with a reset when `reset` is set.
    void CloseConnection(bool reset = false) {
        if (reset && m_conn.Valid()) {
            raw::SetOption(m_conn.Get(), SOL_SOCKET, SO_LINGER, linger{1, 0});
        }
        m_conn.Reset();
    }

private:
    int m_family;
    int m_port = 0;
    Fd m_listen;
    Fd m_conn;
};

// A listener whose accept queue is full answers no further handshakes, so a connect to it can
// only end by its time-out. Fills the queue with raw connects until one no longer completes.
inline std::vector<Fd> FillAcceptQueue(const LoopbackListener& peer) {
    std::vector<Fd> fillers;
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<std::uint16_t>(peer.Port()));
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    for (int i = 0; i < 64; ++i) {
        Fd fd(raw::Socket(AF_INET, true));
        ::connect(fd.Get(), reinterpret_cast<sockaddr*>(&to), sizeof to);
        const bool completed = raw::Poll(fd.Get(), raw::PollOut, 200) > 0;
        fillers.push_back(std::move(fd));
        if (!completed) break;
    }
    return fillers;
}

// A port on which nothing listens right now (bound once to learn a free one, then released).
inline int UnusedLoopbackPort() {
    LoopbackListener probe(AF_INET);
    return probe.Port();
}

}  // namespace nettest
