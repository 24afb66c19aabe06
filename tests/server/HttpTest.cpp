// The HTTP service of a real server: the status file and the live-server lookup. httplib.h brings
// the resolver's HEADER typedef, so this file stays apart from the protocol's headers.
#include <gtest/gtest.h>
#include <httplib.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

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

// A stop that comes before the listening thread ran used to leave the loop running for ever.
TEST(HttpServiceInProcess, StopsAtOnceRightAfterItsStart) {
    server::ServerSettings settings;
    for (int round = 0; round < 50; ++round) {
        server::HttpService http(settings, 1);
        std::string error;
        ASSERT_TRUE(http.Start("127.0.0.1", 0, error)) << error;
        http.Stop();
    }
}

}  // namespace
}  // namespace servertest
