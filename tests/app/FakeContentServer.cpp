/*
 * Serves the status file and the lookup answers from HTTP handlers that run apart from the test's
 * thread. The setters and handlers meet in Impl under one mutex, so a test can change what is
 * served while the client runs.
 */
#include "FakeContentServer.h"

#include <algorithm>
#include <chrono>
#include <mutex>
#include <thread>

#include <httplib.h>

#include "support/LoopbackHttp.h"

struct FakeContentServer::Impl {
    httplib::Server server;
    std::thread thread;
    mutable std::mutex mutex;
    std::string status;
    // Starts non-empty, and SetLookupAnswers ignores an empty list, so the `size() - 1` in the
    // lookup handler does not wrap.
    std::vector<std::string> answers{R"({"result":1})"};
    int lookups = 0;
    int port = 0;
};

FakeContentServer::FakeContentServer() : m_impl(std::make_unique<Impl>()) {
    Impl& s = *m_impl;
    s.server.Get(R"(/Status/(.*))", [&s](const httplib::Request&, httplib::Response& response) {
        std::lock_guard lock(s.mutex);
        if (s.status.empty()) {
            response.status = 404;
            return;
        }
        response.set_content(s.status, "application/xml");
    });
    s.server.Get("/api/lb", [&s](const httplib::Request&, httplib::Response& response) {
        std::lock_guard lock(s.mutex);
        // With two answers, lookups 0, 1 and 2 give answers 0, 1 and 1.
        const std::size_t at = std::min<std::size_t>(std::size_t(s.lookups), s.answers.size() - 1);
        ++s.lookups;
        response.set_content(s.answers.empty() ? std::string() : s.answers[at], "application/json");
    });
    s.port = testsupport::ServeOnLoopback(s.server, s.thread);
}

FakeContentServer::~FakeContentServer() {
    m_impl->server.stop();
    // The thread must be joined before Impl goes, since destroying a joinable std::thread ends the
    // program.
    if (m_impl->thread.joinable()) m_impl->thread.join();
}

int FakeContentServer::Port() const {
    return m_impl->server.is_running() ? m_impl->port : 0;
}

void FakeContentServer::SetStatus(std::string text) {
    std::lock_guard lock(m_impl->mutex);
    m_impl->status = std::move(text);
}

void FakeContentServer::SetLookupAnswers(std::vector<std::string> answers) {
    std::lock_guard lock(m_impl->mutex);
    if (!answers.empty()) m_impl->answers = std::move(answers);
}

int FakeContentServer::Lookups() const {
    std::lock_guard lock(m_impl->mutex);
    return m_impl->lookups;
}
