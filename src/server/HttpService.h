#pragma once
// HTTP on its own port: the status files the client downloads ("/Status/<name>.xml", served from
// the assets' Status folder) and the live-server lookup "/api/lb". It runs on the channel's event
// loop with limits of its own: header lines and bytes, one deadline for a whole request, open
// connections per address and in all. A slow or endless client holds one connection and a timer
// until its deadline, never a thread.
#include <asio.hpp>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace server {

struct ServerSettings;
class HttpConnection;

// One request as read from the wire.
struct HttpRequest {
    std::string method;
    std::string target;
    int minorVersion = 1;  // HTTP/1.x
    bool close = false;    // the client asked for the connection to end after the answer
    std::size_t contentLength = 0;
};

// The answer to send; `close` ends the connection after it.
struct HttpAnswer {
    int status = 200;
    std::string type;
    std::string body;
    bool close = false;
};

// Reads the request line and headers (`head` up to and without the blank line). A status other
// than 0 is the answer to refuse it with (400, 413, 431, 501, 505).
int ParseHttpHead(std::string_view head, int maxHeaders, int maxBodyBytes, HttpRequest& out);

class HttpService {
public:
    HttpService(asio::io_context& io, const ServerSettings& settings, std::uint16_t channelPort);
    ~HttpService();  // NOLINT(bugprone-exception-escape): asio closes without throwing
    HttpService(const HttpService&) = delete;
    HttpService& operator=(const HttpService&) = delete;

    bool Start(const std::string& address, int port, std::string& error);
    // Stops accepting and closes every connection; on the event loop's thread.
    void Stop();
    std::uint16_t Port() const { return m_port; }
    std::size_t ConnectionCount() const { return m_connections.size(); }
    // Lowers the connection limit below the setting (the descriptors allow no more).
    void CapConnections(int cap) { m_cap = cap; }
    int ConnectionLimit() const;

    // The answer to one request.
    HttpAnswer Answer(const HttpRequest& request) const;

    // The JSON /api/lb answers.
    static std::string LookupJson(const ServerSettings& settings, std::uint16_t channelPort);

private:
    friend class HttpConnection;
    void Accept();
    void Forget(const std::shared_ptr<HttpConnection>& c, const std::string& key);
    void NoteRefusal(const std::string& address, const char* why);

    const ServerSettings& m_settings;
    asio::ip::tcp::acceptor m_acceptor;
    asio::steady_timer m_acceptPause;
    std::filesystem::path m_statusDir;
    std::string m_lookup;
    std::unordered_set<std::shared_ptr<HttpConnection>> m_connections;
    std::unordered_map<std::string, int> m_perAddress;
    std::uint16_t m_port = 0;
    int m_cap = 1 << 30;
    int m_acceptFailures = 0;
    long m_refused = 0;  // refusals since the last log line about them
    std::chrono::steady_clock::time_point m_refusalLogged{};
    bool m_stopped = false;
};

}  // namespace server
