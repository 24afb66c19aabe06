#pragma once
// The whole server program as one object: the event loop, the store under the data folder, the
// channel server on TCP and the HTTP service. Several can run in one process (tests do).
#include <asio.hpp>

#include <filesystem>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

#include "server/AccountStore.h"
#include "server/ChannelListener.h"
#include "server/ChannelServer.h"
#include "server/HttpService.h"
#include "server/ServerSettings.h"

namespace server {

class DorvaniServer {
public:
    explicit DorvaniServer(ServerSettings settings);
    ~DorvaniServer();

    // Opens the data folder and the store, reads the spin table, listens. False with the reason.
    bool Start(std::string& error);
    // From now on SIGINT, SIGTERM and SIGHUP stop the loop. Called before the listen line is printed, so a
    // stop asked for as soon as the server is seen listening is never lost to the default action.
    void StopOnSignals();
    // Runs the event loop until Stop (from any thread) or, with stopOnSignals, SIGINT/SIGTERM.
    void Run(bool stopOnSignals);
    void Stop();

    std::uint16_t ChannelPort() const { return m_listener ? m_listener->Port() : 0; }
    std::uint16_t HttpPort() const { return m_http ? m_http->Port() : 0; }
    // The line printed at start: where the server listens and where its data lives.
    std::string ListenLine() const;
    const ServerSettings& Settings() const { return m_settings; }
    // The stakes of cut-off matches that Start gave back.
    const ReturnedStakes& StakesReturnedAtStart() const { return m_returnedStakes; }
    ChannelServer& Channel() { return *m_channel; }
    asio::io_context& Io() { return m_io; }

    // The money audit of the data folder's store, printed to `out`: 0 when every balance equals
    // its log and every stake is held or settled once, 1 on a mismatch, 2 when there is no store.
    static int Audit(const std::filesystem::path& dataDir, std::ostream& out);

    // The key of the identity hashes: made once per data folder, never shown.
    static bool LoadOrCreateKey(const std::filesystem::path& file, std::array<std::uint8_t, 32>& key,
                                std::string& error);

private:
    // Holds the data folder's lock file for the server's life; false when another process holds it.
    bool LockDataDir(std::string& error);
    // Runs the rooms' Tick at their next deadline.
    void ScheduleRooms(std::optional<std::int64_t> deadlineMs);

    ServerSettings m_settings;
    asio::io_context m_io;
    asio::steady_timer m_roomTimer{m_io};
    std::unique_ptr<asio::signal_set> m_signals;
    std::optional<std::int64_t> m_roomDeadline;
    std::unique_ptr<ChannelServer> m_channel;
    std::unique_ptr<ChannelListener> m_listener;
    std::unique_ptr<HttpService> m_http;
    ReturnedStakes m_returnedStakes;
    int m_lockFd = -1;
};

}  // namespace server
