/*
 * Runs a server process on a data folder that outlives it, so a test can restart the server and
 * check what was stored. Clients are built in steps: connect, exchange keys, then log in as a
 * guest, registering first-time ids. Boot must come first, since clients take their port from the
 * server object.
 */
#pragma once
// One real server per test, with its own data folder, and clients that sign in to it.
#include <gtest/gtest.h>

#include <memory>

#include "ServerProcess.h"
#include "TestClient.h"

namespace servertest {

inline constexpr std::uint8_t PC_ID = 1;
inline constexpr std::uint8_t GUEST = 2;
inline constexpr std::uint8_t FACEBOOK = 3;
inline constexpr std::uint8_t GOOGLE = 4;

class ServerFixture : public testing::Test {
protected:
    std::filesystem::path DataDir() const { return dir.path / "data"; }

    void Boot(std::vector<std::string> settings = {}) {
        // Plain assignment would build the new process while the old object still existed, putting
        // both on one data folder.
        server.reset();
        server = std::make_unique<ServerProcess>(DataDir(), std::move(settings));
        ASSERT_TRUE(server->Running()) << server->Log();
    }
    // Settings from the earlier Boot are not carried over; pass them again if they still matter.
    int Restart(std::vector<std::string> settings = {}) {
        const int code = server->Stop();
        Boot(std::move(settings));
        return code;
    }

    std::unique_ptr<TestClient> Connect() {
        auto c = std::make_unique<TestClient>(server->channelPort);
        EXPECT_TRUE(c->Connected());
        return c;
    }
    std::unique_ptr<TestClient> Keyed() {
        auto c = Connect();
        EXPECT_TRUE(c->KeyExchange());
        return c;
    }
    // A client signed in to a new account.
    std::unique_ptr<TestClient> NewUser(const std::string& id, const std::string& nickname,
                                        TestClient::SignIn* account = nullptr) {
        auto c = Keyed();
        // Login answers 1 for an id without an account and 0 for a known one, so reusing an id
        // fails here.
        EXPECT_EQ(c->Login(GUEST, id).code, 1);
        auto reg = c->Register(GUEST, id, nickname);
        EXPECT_EQ(reg.code, 0);
        if (account) *account = reg;
        return c;
    }
    std::unique_ptr<TestClient> SignIn(const std::string& id, TestClient::SignIn* account = nullptr) {
        auto c = Keyed();
        auto r = c->Login(GUEST, id);
        EXPECT_EQ(r.code, 0);
        if (account) *account = r;
        return c;
    }

    // Declared before the server so that it is destroyed after it.
    TempDir dir;
    std::unique_ptr<ServerProcess> server;
};

}  // namespace servertest
