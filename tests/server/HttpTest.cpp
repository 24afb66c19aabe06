// The HTTP service of a real server: the status file and the live-server lookup. httplib.h brings
// the resolver's HEADER typedef, so this file stays apart from the protocol's headers.
#include <gtest/gtest.h>
#include <httplib.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "RawSocket.h"
#include "ServerProcess.h"
#include "server/HttpService.h"
#include "server/ServerSettings.h"

namespace servertest {
namespace {

class Http : public testing::Test {
protected:
    void SetUp() override {
        server = std::make_unique<ServerProcess>(
            dir.path / "data",
            std::vector<std::string>{"Server.ServerId=7", "Server.PublicHost=game.example.invalid"});
        ASSERT_TRUE(server->Running()) << server->Log();
    }
    TempDir dir;
    std::unique_ptr<ServerProcess> server;
};

TEST_F(Http, ServesTheStatusFileFromTheAssets) {
    httplib::Client cli("127.0.0.1", server->httpPort);
    auto res = cli.Get("/Status/Android_game_status.xml");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    std::ifstream in(std::string(DORVANI_ASSET_DIR) + "/Status/Android_game_status.xml");
    std::ostringstream file;
    file << in.rdbuf();
    EXPECT_EQ(res->body, file.str());
}

TEST_F(Http, ServesNothingOutsideTheStatusFolder) {
    httplib::Client cli("127.0.0.1", server->httpPort);
    for (const char* path :
         {"/Status/..%2FTable%2FTable_Define.csv", "/Status/.hidden.xml", "/Status/missing.xml",
          "/Status/%2e%2e%2fgame_status.xml", "/Table/Table_Define.csv"}) {
        auto res = cli.Get(path);
        ASSERT_TRUE(res) << path;
        EXPECT_EQ(res->status, 404) << path;
    }
}

TEST_F(Http, TheLookupNamesThisServer) {
    httplib::Client cli("127.0.0.1", server->httpPort);
    auto res = cli.Get("/api/lb", {{"Content-Type", "application/json"}});
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    const auto j = nlohmann::json::parse(res->body);
    EXPECT_EQ(j["result"], 0);
    EXPECT_EQ(j["port"], server->channelPort);
    EXPECT_EQ(j["serverId"], 7);
    EXPECT_EQ(j["url"], "game.example.invalid");
}

// A stop right after the start, before the loop ran, leaves nothing behind.
TEST(HttpServiceInProcess, StopsAtOnceRightAfterItsStart) {
    server::ServerSettings settings;
    asio::io_context io;
    for (int round = 0; round < 50; ++round) {
        server::HttpService http(io, settings, 1);
        std::string error;
        ASSERT_TRUE(http.Start("127.0.0.1", 0, error)) << error;
        http.Stop();
    }
    io.run();
}

// The limits of the HTTP port against clients that never finish, never stop or come in crowds.
class HttpLimits : public testing::Test {
protected:
    void Boot(std::vector<std::string> settings = {}) {
        server = std::make_unique<ServerProcess>(dir.path / "data", std::move(settings));
        ASSERT_TRUE(server->Running()) << server->Log();
    }
    // The lookup, answered as it should be, on a connection of its own.
    bool LookupAnswers() const {
        httplib::Client cli("127.0.0.1", server->httpPort);
        cli.set_connection_timeout(3, 0);
        cli.set_read_timeout(3, 0);
        auto res = cli.Get("/api/lb");
        return res && res->status == 200 && res->body.find("\"result\":0") != std::string::npos;
    }
    static std::string StatusLine(const std::string& answer) { return answer.substr(0, answer.find("\r\n")); }
    TempDir dir;
    std::unique_ptr<ServerProcess> server;
};

// Header lines without end used to be kept without limit until the server ran out of memory.
TEST_F(HttpLimits, AnEndlessHeaderIsCutOffAtTheHeaderLimit) {
    Boot();
    RawSocket s(server->httpPort);
    ASSERT_TRUE(s.Open());
    const std::string lines = [] {
        std::string l;
        for (int i = 0; i < 10; ++i) l += "X-h: " + std::string(95, 'v') + "\r\n";
        return l;
    }();
    std::size_t sent = 0;
    bool open = s.Send("GET /api/lb HTTP/1.1\r\nHost: dorvani\r\n");
    while (open && sent < (16u << 20)) {
        open = s.Send(lines);
        sent += lines.size();
    }
    EXPECT_FALSE(open) << "the server took " << sent << " bytes of headers";
    EXPECT_LT(sent, 4u << 20);
    EXPECT_TRUE(LookupAnswers());
}

TEST_F(HttpLimits, TooManyHeaderLinesAreRefused) {
    Boot({"Limits.HttpMaxHeaders=8"});
    RawSocket s(server->httpPort);
    std::string request = "GET /api/lb HTTP/1.1\r\n";
    for (int i = 0; i < 9; ++i) request += "X-" + std::to_string(i) + ": 1\r\n";
    ASSERT_TRUE(s.Send(request + "\r\n"));
    EXPECT_TRUE(s.ClosedWithin(5000));
    EXPECT_EQ(StatusLine(s.received), "HTTP/1.1 431 Request Header Fields Too Large");
}

// The time limit is for the whole request: a byte now and then does not extend it.
TEST_F(HttpLimits, ASlowClientIsClosedAtTheRequestDeadline) {
    Boot({"Limits.HttpRequestTimeoutSec=2"});
    RawSocket s(server->httpPort);
    const std::string request = "GET /api/lb HTTP/1.1\r\nHost: dorvani\r\nX-Slow: ";
    bool closed = false;
    for (std::size_t i = 0; i < 60 && !closed; ++i) {  // 15 s at most
        closed = !s.Send(std::string(1, request[i % request.size()])) || s.ClosedWithin(250);
    }
    EXPECT_TRUE(closed);
}

// Slow clients used to hold every worker thread, and no lookup was answered until they went.
TEST_F(HttpLimits, SlowClientsDoNotHoldTheLookup) {
    Boot();
    std::vector<std::unique_ptr<RawSocket>> slow;
    for (int i = 0; i < 40; ++i) {
        slow.push_back(std::make_unique<RawSocket>(server->httpPort, "127.0.6." + std::to_string(1 + i)));
        ASSERT_TRUE(slow.back()->Send("GET /api/lb HTTP/1.1\r\n"));
    }
    for (int round = 0; round < 3; ++round) {
        EXPECT_TRUE(LookupAnswers()) << "round " << round;
        for (auto& s : slow) s->Send("X");
    }
}

TEST_F(HttpLimits, ConnectionsAreCappedPerAddressAndInAll) {
    Boot({"Limits.HttpConnectionsPerAddress=3", "Limits.HttpMaxConnections=5"});
    std::vector<std::unique_ptr<RawSocket>> held;
    auto open = [&](const std::string& from) {
        held.push_back(std::make_unique<RawSocket>(server->httpPort, from));
        return held.back().get();
    };
    for (int i = 0; i < 3; ++i) open("127.0.7.1");
    EXPECT_TRUE(open("127.0.7.1")->ClosedWithin(3000)) << "a fourth from one address";
    for (int i = 0; i < 2; ++i) open("127.0.7.2");
    EXPECT_TRUE(open("127.0.7.3")->ClosedWithin(3000)) << "a sixth in all";
    for (std::size_t i : {0u, 1u, 2u, 4u, 5u}) EXPECT_FALSE(held[i]->ClosedWithin(100)) << i;
    held.clear();
    // Their places are free again once they are gone.
    bool answered = false;
    for (int i = 0; i < 50 && !answered; ++i) answered = LookupAnswers();
    EXPECT_TRUE(answered);
}

// A request for many byte ranges used to be answered with the file once per range.
TEST_F(HttpLimits, ByteRangesDoNotMultiplyTheAnswer) {
    Boot();
    std::ifstream in(std::string(DORVANI_ASSET_DIR) + "/Status/Android_game_status.xml");
    std::ostringstream file;
    file << in.rdbuf();
    std::string ranges = "bytes=0-";
    for (int i = 0; i < 200; ++i) ranges += ",0-";
    RawSocket s(server->httpPort);
    ASSERT_TRUE(s.Send("GET /Status/Android_game_status.xml HTTP/1.1\r\nHost: dorvani\r\nRange: " + ranges +
                       "\r\nConnection: close\r\n\r\n"));
    EXPECT_TRUE(s.ClosedWithin(5000));
    EXPECT_EQ(StatusLine(s.received), "HTTP/1.1 200 OK");
    EXPECT_LT(s.received.size(), file.str().size() + 512);
    EXPECT_NE(s.received.find(file.str()), std::string::npos);
}

struct RawRequest {
    const char* what;
    std::string bytes;
    std::string statusLine;
};
class HttpRequests : public HttpLimits, public testing::WithParamInterface<RawRequest> {};
TEST_P(HttpRequests, AreAnsweredByTheRules) {
    Boot();
    RawSocket s(server->httpPort);
    ASSERT_TRUE(s.Send(GetParam().bytes));
    s.ClosedWithin(3000);
    EXPECT_EQ(StatusLine(s.received), GetParam().statusLine) << GetParam().what << "\n" << s.received;
}
INSTANTIATE_TEST_SUITE_P(
    Wire, HttpRequests,
    testing::Values(
        RawRequest{"a lookup", "GET /api/lb HTTP/1.1\r\nConnection: close\r\n\r\n", "HTTP/1.1 200 OK"},
        RawRequest{"HTTP/1.0", "GET /api/lb?x=1 HTTP/1.0\r\n\r\n", "HTTP/1.1 200 OK"},
        RawRequest{"a post", "POST /api/lb HTTP/1.1\r\nContent-Length: 2\r\n\r\n{}",
                   "HTTP/1.1 405 Method Not Allowed"},
        RawRequest{"a body above the limit", "GET /api/lb HTTP/1.1\r\nContent-Length: 5000\r\n\r\n",
                   "HTTP/1.1 413 Payload Too Large"},
        RawRequest{"a chunked body", "GET /api/lb HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n",
                   "HTTP/1.1 501 Not Implemented"},
        RawRequest{"HTTP/2", "GET /api/lb HTTP/2.0\r\n\r\n", "HTTP/1.1 505 HTTP Version Not Supported"},
        RawRequest{"no version", "GET /api/lb\r\n\r\n", "HTTP/1.1 400 Bad Request"},
        RawRequest{"a folded header", "GET /api/lb HTTP/1.1\r\nX-A: 1\r\n  2\r\n\r\n",
                   "HTTP/1.1 400 Bad Request"},
        RawRequest{"two lengths", "GET /api/lb HTTP/1.1\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\nab",
                   "HTTP/1.1 400 Bad Request"}),
    [](const testing::TestParamInfo<RawRequest>& info) { return "Case" + std::to_string(info.index); });

TEST_F(HttpLimits, KeepsAConnectionForSeveralRequestsAndAnswersHeadWithoutABody) {
    Boot();
    RawSocket s(server->httpPort);
    ASSERT_TRUE(s.Send("GET /api/lb HTTP/1.1\r\n\r\nHEAD /api/lb HTTP/1.1\r\nConnection: close\r\n\r\n"));
    EXPECT_TRUE(s.ClosedWithin(5000));
    const auto second = s.received.find("HTTP/1.1 200 OK", 1);
    ASSERT_NE(second, std::string::npos) << s.received;
    EXPECT_EQ(s.received.compare(second + s.received.size() - second - 4, 4, "\r\n\r\n"), 0)
        << "HEAD has no body: " << s.received.substr(second);
}

}  // namespace
}  // namespace servertest
