#pragma once
// HTTP on its own port: the status files the client downloads ("/Status/<name>.xml", served from
// the assets' Status folder) and the live-server lookup "/api/lb". It reads only fixed settings,
// so it runs on threads of its own without touching game state.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

namespace server {

struct ServerSettings;

class HttpService {
public:
    HttpService(const ServerSettings& settings, std::uint16_t channelPort);
    ~HttpService();
    HttpService(const HttpService&) = delete;
    HttpService& operator=(const HttpService&) = delete;

    bool Start(const std::string& address, int port, std::string& error);
    void Stop();
    std::uint16_t Port() const { return m_port; }

    // The JSON /api/lb answers.
    static std::string LookupJson(const ServerSettings& settings, std::uint16_t channelPort);

private:
    std::unique_ptr<httplib::Server> m_server;
    std::thread m_thread;
    std::atomic<bool> m_listenEnded{false};
    std::uint16_t m_port = 0;
};

}  // namespace server
