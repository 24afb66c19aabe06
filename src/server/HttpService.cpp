/*
 * Serves two GET routes through httplib, beside the asio loop. The constructor registers the
 * handlers with their own copies of the folder, the logger and the finished JSON, so a request
 * reads no shared server state. Start binds on the caller's thread, hands the listening to
 * m_thread and waits until it is under way; m_listenEnded tells it when that thread has already
 * given up. Stop ends the loop and joins the thread.
 */
#include "server/HttpService.h"

#include <httplib.h>

#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "base/Log.h"
#include "server/ServerSettings.h"

namespace server {
namespace {

inline constexpr base::LogChannel HTTP{"HTTP"};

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

}  // namespace

HttpService::HttpService(const ServerSettings& settings, std::uint16_t channelPort)
    : m_server(std::make_unique<httplib::Server>()) {
    auto log = base::Logger(HTTP);
    const auto statusDir = settings.AssetPath() / "Status";
    // Built once, so every lookup returns the same text; the channel port must be final before
    // this object is made.
    const std::string lookup = LookupJson(settings, channelPort);
    // A negative setting becomes 0; cast directly to size_t, it would turn into a huge limit.
    m_server->set_payload_max_length(static_cast<std::size_t>(std::max(0, settings.HttpMaxBodyBytes)));
    // These limits bound how long a silent or slow peer can occupy a worker thread: five seconds
    // for a read or a write, and 20 requests on one connection.
    m_server->set_read_timeout(5, 0);
    m_server->set_write_timeout(5, 0);
    m_server->set_keep_alive_max_count(20);
    m_server->Get(R"(/Status/([^/]+))",
                  [statusDir, log](const httplib::Request& req, httplib::Response& res) {
                      const std::string name = req.matches[1];
                      std::ifstream in;
                      // A refused name leaves the stream closed, so it gets the same 404 as a file
                      // that does not exist.
                      if (SafeFileName(name)) in.open(statusDir / name, std::ios::binary);
                      if (!in.is_open()) {
                          log->info("status file \"{}\" not found", base::Excerpt(name));
                          res.status = 404;
                          res.set_content("not found\n", "text/plain");
                          return;
                      }
                      std::ostringstream text;
                      text << in.rdbuf();
                      res.set_content(text.str(), "application/xml");
                  });
    m_server->Get("/api/lb", [lookup](const httplib::Request&, httplib::Response& res) {
        res.set_content(lookup, "application/json");
    });
}

HttpService::~HttpService() {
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

// Binding happens before the thread starts, so a port in use is reported through error. Port 0
// lets the system choose, and m_port keeps the port actually bound.
bool HttpService::Start(const std::string& address, int port, std::string& error) {
    const std::string host = address == "localhost" ? "127.0.0.1" : address;
    if (port == 0) {
        const int bound = m_server->bind_to_any_port(host);
        if (bound <= 0) {
            error = "cannot listen for HTTP on " + address;
            return false;
        }
        m_port = static_cast<std::uint16_t>(bound);
    } else {
        if (!m_server->bind_to_port(host, port)) {
            error = "cannot listen for HTTP on " + address + ":" + std::to_string(port);
            return false;
        }
        m_port = static_cast<std::uint16_t>(port);
    }
    // Reset before the thread exists; done later, it could wipe out the thread's own report that
    // listening had ended.
    m_listenEnded = false;
    m_thread = std::thread([this] {
        m_server->listen_after_bind();
        m_listenEnded = true;
    });
    // httplib's stop() does nothing until the listening loop runs, and the loop would then run on
    // for ever: a stop soon after the start must find it running (or ended, when it failed).
    while (!m_server->is_running() && !m_listenEnded)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (m_listenEnded) {
        // The ended thread still has to be joined, since destroying a joinable std::thread
        // terminates the program.
        m_thread.join();
        error = "the HTTP service stopped as it started, on " + address;
        return false;
    }
    return true;
}

// Does nothing before a start, after a failed one or when called again, so the owner's stop and
// the destructor can both call it. It must not run on m_thread itself, which cannot join itself.
void HttpService::Stop() {
    if (m_thread.joinable()) {
        m_server->stop();
        m_thread.join();
    }
}

}  // namespace server
