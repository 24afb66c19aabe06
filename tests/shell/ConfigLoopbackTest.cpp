// The status download end to end: the curl client fetches the published status file from a
// loopback server laid out like the content server.
#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include <gtest/gtest.h>
#include <httplib.h>

#include "runtime/Runtime.h"
#include "runtime/services/CurlHttpClient.h"
#include "runtime/services/FileResources.h"
#include "runtime/services/MemoryResources.h"
#include "runtime/services/ServiceFactory.h"
#include "shell/ConfigManager.h"
#include "shell/SW_TAG.h"
#include "support/LoopbackHttp.h"

namespace {

// Runs an HTTP server on its own thread while the test thread steps the runtime, so a download
// crosses a real socket. A test sets m_serve if it wants refusals, then calls Start, then
// Download, which needs the config pointer that Start fills in. The test thread alone touches
// calls.
class ConfigLoopback : public testing::Test {
protected:
    void SetUp() override {
        // The captured part of the path is looked up under Status/ in the build's assets, so the
        // server publishes the same file the build carries. The handler runs on a server thread,
        // which is why the two members it shares with the test are atomic.
        m_server.Get(R"(/Status/(.*))", [this](const httplib::Request& request, httplib::Response& response) {
            // Counted before the refusal check, so that requests answered with 404 show up in the
            // total too.
            ++m_requests;
            const auto published = m_assets.LoadText("Status/" + std::string(request.matches[1]));
            if (!m_serve || !published) {
                response.status = 404;
                return;
            }
            response.set_content(*published, "application/xml");
        });
        m_port = testsupport::ServeOnLoopback(m_server, m_thread);
        ASSERT_GT(m_port, 0);
    }

    void TearDown() override {
        runtime.reset();  // the client's connections close before the server stops
        m_server.stop();
        // If the server never started there is no thread to join, and join would throw; a thread
        // left joinable would end the process when destroyed.
        if (m_thread.joinable()) m_thread.join();
    }

    // The packaged status file of the build, pointed at this server.
    void Start() {
        auto local = m_assets.LoadText(ConfigManager::ConfigFileName);
        ASSERT_TRUE(local.has_value());
        const std::string packaged = "http://127.0.0.1:7180";
        const auto at = local->find(packaged);
        ASSERT_NE(at, std::string::npos);
        // Only the address changes, because the port is known only once the server listens. The
        // versions stay those of the build.
        local->replace(at, packaged.size(), "http://127.0.0.1:" + std::to_string(m_port));
        auto resources = std::make_unique<rt::MemoryResources>();
        resources->Add("game_status.xml", *local);
        rt::Services services = rt::MakeTestServices();
        services.resources = std::move(resources);
        services.http = std::make_unique<rt::CurlHttpClient>();
        runtime = std::make_unique<rt::Runtime>(std::move(services));
        rt::GameObject* manager = runtime->CreateObject("Manager");
        manager->SetTag(std::string(SW_TAG::MANAGER));
        config = manager->AddComponent<ConfigManager>();
    }

    // Steps frames of a fixed length; the transfers themselves take real time on loopback.
    void Download() {
        config->StartLoadCDN([this] { ++calls; });
        // The limit is wall-clock time, since a transfer does not speed up with the frames. The
        // retry waits do: each step adds 0.1 s of engine time and costs about a millisecond of
        // sleep. On a timeout calls stays 0 and the test's own check reports it.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (calls == 0 && std::chrono::steady_clock::now() < deadline) {
            runtime->Step(0.1f);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    rt::FileResources m_assets;
    httplib::Server m_server;
    std::thread m_thread;
    int m_port = 0;
    std::atomic<int> m_requests{0};
    std::atomic<bool> m_serve{true};
    std::unique_ptr<rt::Runtime> runtime;
    // Points into an object held by runtime, so it is valid only until TearDown resets it.
    ConfigManager* config = nullptr;
    int calls = 0;
};

TEST_F(ConfigLoopback, ThePublishedFileOpensTheService) {
    Start();
    Download();
    ASSERT_EQ(calls, 1);
    EXPECT_EQ(m_requests.load(), 1);
    ASSERT_TRUE(config->mCDNData.has_value());
    EXPECT_EQ(config->mCDNData->ServiceStatus, 0);
    EXPECT_EQ(config->mCDNData->ChannelServer, "127.0.0.1");
}

TEST_F(ConfigLoopback, AMissingPublishedFileEndsInStatusFourAfterThreeRequests) {
    m_serve = false;
    Start();
    Download();
    ASSERT_EQ(calls, 1);
    EXPECT_EQ(m_requests.load(), 3);
    EXPECT_EQ(config->mCDNData->ServiceStatus, 4);
}

}  // namespace
