// --backup of a live store and --restore into a fresh folder, with the refusals that protect a
// running server and a store already in place.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "ServerFixture.h"

namespace {

using namespace servertest;

class Backup : public ServerFixture {
protected:
    int Run(const std::string& args, const std::filesystem::path& data, std::string* said = nullptr) {
        std::string output;
        const int code = ServerCommand(args, data, output);
        if (said) *said = output;
        return code;
    }
    std::string File(const std::string& name) const { return (dir.path / name).string(); }
};

// Sign-ups write accounts and money rows the whole time; every backup taken meanwhile restores
// into a fresh folder where the audit passes and the accounts sign in with their coins.
TEST_F(Backup, ACopyTakenUnderWritesRestoresIntoAFreshFolderThatAuditsAndSignsIn) {
    Boot();
    TestClient::SignIn first;
    NewUser("before-backup", "Early", &first);

    std::atomic<bool> stop{false};
    std::atomic<int> made{0};
    std::thread writer([&] {
        for (int k = 0; k < 40 && !stop; ++k) {
            auto c = std::make_unique<TestClient>(server->channelPort);
            if (!c->Connected() || !c->KeyExchange()) break;
            const std::string id = "load-" + std::to_string(k);
            if (c->Login(GUEST, id).code != 1 || c->Register(GUEST, id, "Load" + std::to_string(k)).code != 0)
                break;
            ++made;
        }
    });
    std::vector<std::string> backups;
    for (int k = 0; k < 3; ++k) {
        const std::string file = File("copy" + std::to_string(k) + ".bak");
        std::string said;
        EXPECT_EQ(Run("--backup '" + file + "'", DataDir(), &said), 0) << said;
        backups.push_back(file);
    }
    stop = true;
    writer.join();
    EXPECT_GT(made.load(), 0);

    for (const auto& file : backups) {
        struct stat st {};
        ASSERT_EQ(::stat(file.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u) << file;  // it holds every account and the key
        const auto fresh = dir.path / ("restored-" + std::filesystem::path(file).stem().string());
        std::string said;
        ASSERT_EQ(Run("--restore '" + file + "'", fresh, &said), 0) << said;
        EXPECT_EQ(AuditCommand(fresh, said), 0) << said;
    }

    // The last copy runs as a server of its own: the key came back, so ids find their accounts.
    server.reset();
    const auto fresh = dir.path / "restored-copy2";
    ServerProcess restored(fresh);
    ASSERT_TRUE(restored.Running()) << restored.Log();
    TestClient c(restored.channelPort);
    ASSERT_TRUE(c.KeyExchange());
    const auto again = c.Login(GUEST, "before-backup");
    EXPECT_EQ(again.code, 0);
    EXPECT_EQ(again.money.iGameMoney, first.money.iGameMoney);
}

TEST_F(Backup, RefusalsLeaveEverythingAsItWas) {
    std::string said;
    EXPECT_EQ(Run("--backup '" + File("none.bak") + "'", DataDir(), &said), 2) << said;
    EXPECT_FALSE(std::filesystem::exists(File("none.bak")));

    Boot();
    NewUser("keeper", "Keeper");
    ASSERT_EQ(Run("--backup '" + File("good.bak") + "'", DataDir(), &said), 0) << said;

    // Beside the running server on its own folder.
    EXPECT_EQ(Run("--restore '" + File("good.bak") + "'", DataDir(), &said), 3) << said;
    EXPECT_NE(said.find("running"), std::string::npos) << said;
    server.reset();
    // Over a store already in place: it stays as it was.
    EXPECT_EQ(Run("--restore '" + File("good.bak") + "'", DataDir(), &said), 3) << said;
    EXPECT_EQ(AuditCommand(DataDir(), said), 0) << said;

    // A file that is no backup, and one that does not exist.
    std::ofstream(File("junk.bak")) << "not a database";
    EXPECT_EQ(Run("--restore '" + File("junk.bak") + "'", dir.path / "fresh1", &said), 1) << said;
    EXPECT_EQ(Run("--restore '" + File("missing.bak") + "'", dir.path / "fresh2", &said), 1) << said;
    EXPECT_FALSE(std::filesystem::exists(dir.path / "fresh1" / "dorvani.sqlite"));
    EXPECT_FALSE(std::filesystem::exists(dir.path / "fresh1" / "identity.key"));
}

}  // namespace
