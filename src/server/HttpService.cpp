#include "server/HttpService.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>

#include "base/Log.h"
#include "server/AddressLimits.h"
#include "server/ServerSettings.h"

namespace server {
namespace {

inline constexpr base::LogChannel HTTP{"HTTP"};
// Requests one connection may send before it is closed; the client sends one or two.
inline constexpr int KeepAliveRequests = 20;
// A status file is a few hundred bytes; anything far larger is not one.
inline constexpr std::uintmax_t StatusFileMaxBytes = 1 << 20;

// A plain file name: letters, digits, '_', '-', '.', not starting with '.'; nothing that could
// step out of the folder.
bool SafeFileName(const std::string& name) {
    if (name.empty() || name.size() > 128 || name[0] == '.') return false;
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-' && c != '.') return false;
    // Only names ending in ".xml" pass. The length test comes first because size() - 4 would wrap
    // around on a shorter name.
    return name.size() > 4 && name.compare(name.size() - 4, 4, ".xml") == 0;
}

bool SameText(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

bool TokenChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) ||
           std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

const char* Reason(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 400:
            return "Bad Request";
        case 404:
            return "Not Found";
        case 405:
            return "Method Not Allowed";
        case 408:
            return "Request Timeout";
        case 413:
            return "Payload Too Large";
        case 431:
            return "Request Header Fields Too Large";
        case 500:
            return "Internal Server Error";
        case 501:
            return "Not Implemented";
        case 505:
            return "HTTP Version Not Supported";
        default:
            return "Error";
    }
}

HttpAnswer Refusal(int status) {
    return {status, "text/plain", std::string(Reason(status)) + "\n", true};
}

}  // namespace

int ParseHttpHead(std::string_view head, int maxHeaders, int maxBodyBytes, HttpRequest& out) {
    auto nextLine = [&head]() {
        const auto end = head.find('\n');
        std::string_view line = head.substr(0, end);
        head = end == std::string_view::npos ? std::string_view() : head.substr(end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        return line;
    };
    const std::string_view requestLine = nextLine();
    const auto sp1 = requestLine.find(' ');
    const auto sp2 = sp1 == std::string_view::npos ? sp1 : requestLine.find(' ', sp1 + 1);
    if (sp2 == std::string_view::npos || requestLine.find(' ', sp2 + 1) != std::string_view::npos) return 400;
    const auto method = requestLine.substr(0, sp1);
    const auto target = requestLine.substr(sp1 + 1, sp2 - sp1 - 1);
    const auto version = requestLine.substr(sp2 + 1);
    if (method.empty() || !std::all_of(method.begin(), method.end(), TokenChar) || target.empty() ||
        target.front() != '/')
        return 400;
    if (version.size() != 8 || version.compare(0, 5, "HTTP/") != 0 ||
        !std::isdigit(static_cast<unsigned char>(version[5])) || version[6] != '.' ||
        !std::isdigit(static_cast<unsigned char>(version[7])))
        return 400;
    if (version[5] != '1') return 505;
    out.method = std::string(method);
    out.target = std::string(target);
    out.minorVersion = version[7] - '0';
    out.close = out.minorVersion == 0;
    int headers = 0;
    bool haveLength = false;
    while (!head.empty()) {
        const std::string_view line = nextLine();
        if (line.empty()) continue;  // a blank line is the end
        if (++headers > maxHeaders) return 431;
        if (line.front() == ' ' || line.front() == '\t') return 400;  // folded lines are obsolete
        const auto colon = line.find(':');
        if (colon == 0 || colon == std::string_view::npos) return 400;
        const auto name = line.substr(0, colon);
        if (!std::all_of(name.begin(), name.end(), TokenChar)) return 400;
        const auto value = Trim(line.substr(colon + 1));
        if (SameText(name, "Content-Length")) {
            std::size_t n = 0;
            if (value.empty() || value.size() > 9 ||
                !std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; }))
                return 400;
            for (char c : value) n = n * 10 + static_cast<std::size_t>(c - '0');
            if (haveLength && n != out.contentLength) return 400;
            haveLength = true;
            out.contentLength = n;
            if (n > static_cast<std::size_t>(std::max(0, maxBodyBytes))) return 413;
        } else if (SameText(name, "Transfer-Encoding")) {
            return 501;  // no client of ours sends a chunked body
        } else if (SameText(name, "Connection")) {
            std::string words(value);
            std::transform(words.begin(), words.end(), words.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            if (words.find("close") != std::string::npos) out.close = true;
            if (out.minorVersion == 0 && words.find("keep-alive") != std::string::npos) out.close = false;
        }
    }
    return 0;
}

class HttpConnection : public std::enable_shared_from_this<HttpConnection> {
public:
    HttpConnection(HttpService& owner, asio::ip::tcp::socket socket, std::string key)
        : m_owner(owner),
          m_socket(std::move(socket)),
          m_deadline(m_socket.get_executor()),
          m_key(std::move(key)) {}

    void Start() {
        Arm();
        Serve();
    }

    void Finish() {
        if (m_finished) return;
        m_finished = true;
        asio::error_code ignored;
        m_deadline.cancel();
        m_socket.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
        m_socket.close(ignored);
        m_owner.Forget(shared_from_this(), m_key);
    }

private:
    const ServerSettings& Settings() const { return m_owner.m_settings; }

    // One deadline for the whole request and its answer: reads, however slow, never extend it.
    void Arm() {
        m_deadline.expires_after(std::chrono::seconds(Settings().HttpRequestTimeoutSec));
        m_deadline.async_wait([self = shared_from_this()](const asio::error_code& ec) {
            if (!ec) self->Finish();
        });
    }

    // Answers the request in the buffer when it is whole, reads on when it is not.
    void Serve() {
        const auto maxHead = static_cast<std::size_t>(Settings().HttpMaxHeaderBytes);
        const auto end = m_in.find("\r\n\r\n");
        if (end == std::string::npos || end > maxHead) {
            const auto lines = static_cast<int>(std::count(m_in.begin(), m_in.end(), '\n'));
            if (m_in.size() > maxHead || lines > Settings().HttpMaxHeaders + 1)
                return Send(Refusal(431), false);
            return Read();
        }
        HttpRequest request;
        if (const int bad = ParseHttpHead(std::string_view(m_in).substr(0, end), Settings().HttpMaxHeaders,
                                          Settings().HttpMaxBodyBytes, request))
            return Send(Refusal(bad), false);
        const std::size_t whole = end + 4 + request.contentLength;
        if (m_in.size() < whole) return Read();
        m_in.erase(0, whole);  // a body is read and not used
        HttpAnswer answer = m_owner.Answer(request);
        if (request.close || ++m_served >= KeepAliveRequests) answer.close = true;
        Send(answer, request.method == "HEAD");
    }

    void Read() {
        m_socket.async_read_some(asio::buffer(m_buffer),
                                 [self = shared_from_this()](const asio::error_code& ec, std::size_t n) {
                                     if (self->m_finished) return;
                                     if (ec) return self->Finish();
                                     self->m_in.append(self->m_buffer.data(), n);
                                     self->Serve();
                                 });
    }

    void Send(const HttpAnswer& a, bool headOnly) {
        m_out = "HTTP/1.1 " + std::to_string(a.status) + " " + Reason(a.status) + "\r\n";
        if (!a.type.empty()) m_out += "Content-Type: " + a.type + "\r\n";
        m_out += "Content-Length: " + std::to_string(a.body.size()) + "\r\n";
        if (a.status == 405) m_out += "Allow: GET, HEAD\r\n";
        // Byte ranges are not served: a many-range request would cost far more than it sends.
        m_out += "Accept-Ranges: none\r\n";
        m_out += a.close ? "Connection: close\r\n\r\n" : "Connection: keep-alive\r\n\r\n";
        if (!headOnly) m_out += a.body;
        const bool close = a.close;
        asio::async_write(m_socket, asio::buffer(m_out),
                          [self = shared_from_this(), close](const asio::error_code& ec, std::size_t) {
                              if (self->m_finished) return;
                              if (ec || close) return self->Finish();
                              self->m_out.clear();
                              self->Arm();
                              self->Serve();
                          });
    }

    HttpService& m_owner;
    asio::ip::tcp::socket m_socket;
    asio::steady_timer m_deadline;
    std::string m_key;
    std::string m_in;
    std::string m_out;
    std::array<char, 4096> m_buffer{};
    int m_served = 0;
    bool m_finished = false;
};

HttpService::HttpService(asio::io_context& io, const ServerSettings& settings, std::uint16_t channelPort)
    : m_settings(settings),
      m_acceptor(io),
      m_acceptPause(io),
      m_statusDir(settings.AssetPath() / "Status"),
      m_lookup(LookupJson(settings, channelPort)) {}

HttpService::~HttpService() {  // NOLINT(bugprone-exception-escape)
    Stop();
}

std::string HttpService::LookupJson(const ServerSettings& s, std::uint16_t channelPort) {
    nlohmann::json j;
    j["result"] = 0;
    j["port"] = channelPort;
    j["serverId"] = s.ServerId;
    j["serverName"] = s.ServerName;
    // Without a public host, clients are pointed to the address the server binds to.
    j["url"] = s.PublicHost.empty() ? s.BindAddress : s.PublicHost;
    j["msg"] = "";
    return j.dump();
}

int HttpService::ConnectionLimit() const {
    return std::min(m_settings.HttpMaxConnections, m_cap);
}

bool HttpService::Start(const std::string& address, int port, std::string& error) {
    asio::error_code ec;
    const auto ip = asio::ip::make_address(address == "localhost" ? "127.0.0.1" : address, ec);
    if (ec) {
        error = "bad bind address \"" + address + "\" for HTTP: " + ec.message();
        return false;
    }
    const asio::ip::tcp::endpoint endpoint(ip, static_cast<std::uint16_t>(port));
    m_acceptor.open(endpoint.protocol(), ec);
    if (!ec) m_acceptor.set_option(asio::ip::tcp::acceptor::reuse_address(true), ec);
    if (!ec) m_acceptor.bind(endpoint, ec);
    if (!ec) m_acceptor.listen(asio::socket_base::max_listen_connections, ec);
    if (ec) {
        error = "cannot listen for HTTP on " + address + ":" + std::to_string(port) + ": " + ec.message();
        return false;
    }
    m_port = m_acceptor.local_endpoint().port();
    Accept();
    return true;
}

void HttpService::NoteRefusal(const std::string& address, const char* why) {
    // A flood would write a line per connection: one line a second at most, with the count.
    ++m_refused;
    const auto now = std::chrono::steady_clock::now();
    if (now - m_refusalLogged < std::chrono::seconds(1)) return;
    base::Logger(HTTP)->warn("HTTP connection from {} refused: {} ({} refused since the last such line)",
                             address, why, m_refused);
    m_refused = 0;
    m_refusalLogged = now;
}

void HttpService::Accept() {
    m_acceptor.async_accept([this](const asio::error_code& ec, asio::ip::tcp::socket socket) {
        // An accept cancelled by Stop or by the service's end may run after the service is gone.
        if (ec == asio::error::operation_aborted) return;
        if (m_stopped) return;
        if (ec) {
            // Out of descriptors the next accept fails at once too: pause instead of spinning.
            if (m_acceptFailures++ == 0) base::Logger(HTTP)->warn("HTTP accept failed: {}", ec.message());
            m_acceptPause.expires_after(std::chrono::milliseconds(100));
            m_acceptPause.async_wait([this](const asio::error_code& wait) {
                if (!wait && !m_stopped) Accept();
            });
            return;
        }
        m_acceptFailures = 0;
        asio::error_code bad;
        const auto remote = socket.remote_endpoint(bad);
        const std::string address = bad ? std::string() : remote.address().to_string();
        const std::string key = AddressKey(address);
        asio::error_code ignored;
        if (bad) {
            socket.close(ignored);
        } else if (static_cast<int>(m_connections.size()) >= ConnectionLimit()) {
            NoteRefusal(address, "the HTTP service holds its limit of connections");
            socket.close(ignored);
        } else if (m_perAddress[key] >= m_settings.HttpConnectionsPerAddress) {
            NoteRefusal(address, "that address holds its limit of HTTP connections");
            socket.close(ignored);
        } else {
            ++m_perAddress[key];
            auto conn = std::make_shared<HttpConnection>(*this, std::move(socket), key);
            m_connections.insert(conn);
            conn->Start();
        }
        Accept();
    });
}

void HttpService::Forget(const std::shared_ptr<HttpConnection>& c, const std::string& key) {
    if (m_connections.erase(c) == 0) return;
    if (auto it = m_perAddress.find(key); it != m_perAddress.end() && --it->second <= 0)
        m_perAddress.erase(it);
}

void HttpService::Stop() {
    if (m_stopped) return;
    m_stopped = true;
    asio::error_code ignored;
    m_acceptor.close(ignored);
    m_acceptPause.cancel();
    auto all = std::move(m_connections);
    m_connections.clear();
    for (const auto& c : all) c->Finish();
    m_perAddress.clear();
}

HttpAnswer HttpService::Answer(const HttpRequest& request) const {
    if (request.method != "GET" && request.method != "HEAD")
        return {405, "text/plain", "method not allowed\n"};
    const std::string path = request.target.substr(0, request.target.find('?'));
    if (path == "/api/lb") return {200, "application/json", m_lookup};
    static constexpr std::string_view Status = "/Status/";
    if (path.compare(0, Status.size(), Status) == 0) {
        const std::string name = path.substr(Status.size());
        std::error_code ec;
        const auto file = m_statusDir / name;
        if (SafeFileName(name) && std::filesystem::is_regular_file(file, ec)) {
            const auto size = std::filesystem::file_size(file, ec);
            std::ifstream in(file, std::ios::binary);
            if (ec || size > StatusFileMaxBytes || !in.is_open()) {
                base::Logger(HTTP)->error("status file \"{}\" cannot be served ({} bytes)", name, size);
                return {500, "text/plain", "status file unavailable\n"};
            }
            std::string text(static_cast<std::size_t>(size), '\0');
            in.read(text.data(), static_cast<std::streamsize>(text.size()));
            text.resize(static_cast<std::size_t>(in.gcount()));
            return {200, "application/xml", std::move(text)};
        }
        base::Logger(HTTP)->info("status file \"{}\" not found", base::Excerpt(name));
    }
    return {404, "text/plain", "not found\n"};
}

}  // namespace server
