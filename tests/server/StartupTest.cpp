// The server's start and stop around its data folder: one server per folder, the identity key
// never silently replaced, private files, and the signals a service manager or a pipe sends.
#include <fcntl.h>
#include <sys/stat.h>

#include <csignal>
#include <cstring>

#include "ServerFixture.h"

namespace servertest {
namespace {

class Startup : public ServerFixture {
protected:
    static mode_t ModeOf(const std::filesystem::path& p) {
        struct stat st {};
        return ::stat(p.c_str(), &st) == 0 ? st.st_mode & 0777 : 0;
    }
};

// Two servers on one folder used to return each other's held stakes and pay prizes twice.
TEST_F(Startup, ASecondServerOnTheSameDataFolderRefusesToStart) {
    Boot();
    ServerProcess second(DataDir());
    EXPECT_FALSE(second.Running());
    EXPECT_NE(second.Log().find("is in use by another dorvani-server"), std::string::npos) << second.Log();
    // The first one serves on.
    auto c = NewUser("first", "First");
    // The lock dies with its process, even a killed one.
    server->Kill();
    Boot();
    SignIn("first");
}

// A lost key used to be replaced by a new one, and every user then met "unknown account".
TEST_F(Startup, AMissingIdentityKeyBesideAStoreStopsTheStart) {
    Boot();
    NewUser("keeper", "Keeper");
    ASSERT_EQ(server->Stop(), 0);
    const auto key = DataDir() / "identity.key";
    std::filesystem::rename(key, dir.path / "key.backup");
    ServerProcess without(DataDir());
    EXPECT_FALSE(without.Running());
    EXPECT_NE(without.Log().find("identity.key is missing beside the store"), std::string::npos)
        << without.Log();
    EXPECT_FALSE(std::filesystem::exists(key)) << "no new key was made";
    std::filesystem::rename(dir.path / "key.backup", key);
    Boot();
    SignIn("keeper");
}

TEST_F(Startup, AFreshDataFolderGetsItsKeyAndPrivateFiles) {
    Boot();
    NewUser("fresh", "Fresh");  // a write: the WAL and SHM files are there
    EXPECT_TRUE(std::filesystem::exists(DataDir() / "identity.key"));
    EXPECT_EQ(ModeOf(DataDir()), 0700u);
    for (const char* file : {"identity.key", "dorvani.sqlite", "dorvani.sqlite-wal", "dorvani.sqlite-shm"}) {
        ASSERT_TRUE(std::filesystem::exists(DataDir() / file)) << file;
        EXPECT_EQ(ModeOf(DataDir() / file), 0600u) << file;
    }
    EXPECT_EQ(server->Log().find("open to others"), std::string::npos) << "nothing of its own to report";
}

// An existing folder and store open to others used to be changed without a word, or not at all.
TEST_F(Startup, AnExistingFolderOpenToOthersIsMadePrivateWithALogLine) {
    Boot();
    NewUser("old", "Old");
    ASSERT_EQ(server->Stop(), 0);
    ASSERT_EQ(::chmod(DataDir().c_str(), 0755), 0);
    ASSERT_EQ(::chmod((DataDir() / "dorvani.sqlite").c_str(), 0644), 0);
    Boot();
    EXPECT_EQ(ModeOf(DataDir()), 0700u);
    EXPECT_EQ(ModeOf(DataDir() / "dorvani.sqlite"), 0600u);
    const std::string log = server->Log();
    EXPECT_NE(log.find(DataDir().string() + " was open to others (mode 0755); it is now 0700"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("dorvani.sqlite was open to others (mode 0644); it is now 0600"), std::string::npos);
}

// SIGHUP used to end the server without its clean stop.
TEST_F(Startup, SigHupStopsCleanly) {
    Boot();
    NewUser("hup", "Hupper");
    EXPECT_EQ(server->Stop(SIGHUP), 0);
    EXPECT_NE(server->Log().find("stopped; everything is stored"), std::string::npos) << server->Log();
}

// A server whose log reader went away used to die of SIGPIPE at its next log line.
TEST_F(Startup, ALogReaderThatGoesAwayDoesNotEndTheServer) {
    int out[2];
    ASSERT_EQ(::pipe(out), 0);
    const std::string data = DataDir().string();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(out[1], 1);
        ::dup2(out[1], 2);
        ::close(out[0]);
        ::execl(DORVANI_SERVER_BIN, DORVANI_SERVER_BIN, "--data-dir", data.c_str(), "--port", "0",
                "--http-port", "-1", "--log-level", "debug", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(out[1]);
    std::string line;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (line.find("listening on") == std::string::npos ||
           line.find('\n', line.find("listening on")) == std::string::npos) {
        if (std::chrono::steady_clock::now() > end) break;
        pollfd p{out[0], POLLIN, 0};
        if (::poll(&p, 1, 100) <= 0) continue;
        char c[512];
        const auto n = ::read(out[0], c, sizeof c);
        if (n <= 0) break;
        line.append(c, static_cast<std::size_t>(n));
    }
    ::close(out[0]);  // the reader goes away
    const auto at = line.find("listening on 127.0.0.1:");
    ASSERT_NE(at, std::string::npos) << line;
    const int port = std::atoi(line.c_str() + at + std::strlen("listening on 127.0.0.1:"));
    for (int i = 0; i < 3; ++i) {  // each login writes log lines into the closed pipe
        TestClient c(port);
        ASSERT_TRUE(c.KeyExchange());
        EXPECT_EQ(c.Login(GUEST, "nobody-" + std::to_string(i)).code, 1);
    }
    int status = 0;
    EXPECT_EQ(::waitpid(pid, &status, WNOHANG), 0) << "the server ended, signal " << WTERMSIG(status);
    ::kill(pid, SIGTERM);
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status)) << "signal " << WTERMSIG(status);
}

}  // namespace
}  // namespace servertest
