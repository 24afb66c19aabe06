#pragma once
// The channel server on TCP: accepts connections on the event loop, feeds their bytes to the
// core and writes the core's answers back, and runs the core's once-a-second sweep. A peer that
// does not read its answers is dropped when its queue passes the cap, or when a close of it has
// not drained in the linger time.
// A standard header first: asio's configuration (how it allocates) reads the standard library's,
// and every file must see the same one.
#include <cstddef>

#include <asio.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "server/ServerCore.h"

namespace server {

class TcpConnection;

// How the descriptors the process may open are shared: a fixed reserve (the store, the log, the
// accept of a refused peer), then the HTTP service's cap (at most a quarter of what is left), the
// rest for channel connections. Each share is the setting unless the descriptors allow less.
struct DescriptorShares {
    int channel = 0;
    int http = 0;
};
inline constexpr long long DescriptorReserve = 64;
DescriptorShares ShareDescriptors(long long openFiles, int maxChannel, int maxHttp, bool httpOn);

class ChannelListener {
public:
    ChannelListener(asio::io_context& io, ServerCore& core);
    // asio closes its sockets and timers without throwing; the analysis cannot see through them.
    ~ChannelListener();  // NOLINT(bugprone-exception-escape)
    ChannelListener(const ChannelListener&) = delete;
    ChannelListener& operator=(const ChannelListener&) = delete;

    // Descriptors to leave for others (the HTTP service's connections) when capping by them.
    void LeaveDescriptors(int n) { m_leftForOthers = n; }
    // Binds and starts accepting; false with the reason on failure.
    bool Start(const std::string& address, std::uint16_t port, std::string& error);
    std::uint16_t Port() const { return m_port; }
    // Stops accepting and closes every connection.
    void Stop();
    std::size_t ConnectionCount() const { return m_connections.size(); }

private:
    friend class TcpConnection;
    void Accept();
    void CapByDescriptors();
    void Tick();
    void Forget(const std::shared_ptr<TcpConnection>& c) { m_connections.erase(c); }

    // Every connection reads into this one buffer on the loop, one readiness at a time.
    static constexpr std::size_t ReadBufferBytes = 64 * 1024;

    ServerCore& m_core;
    asio::ip::tcp::acceptor m_acceptor;
    asio::steady_timer m_sweep;
    asio::steady_timer m_acceptPause;  // after a failed accept (out of descriptors)
    std::unordered_set<std::shared_ptr<TcpConnection>> m_connections;
    std::vector<std::uint8_t> m_readBuffer;
    std::uint16_t m_port = 0;
    int m_acceptFailures = 0;
    int m_leftForOthers = 0;
    bool m_stopped = false;
};

}  // namespace server
