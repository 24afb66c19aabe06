#pragma once
// A real dorvani-server process for the tests: started on free loopback ports with a data
// folder of the test's own, its ports read from the line it prints, stopped with SIGTERM.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace servertest {

// A folder removed with the object.
class TempDir {
public:
    TempDir() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "dorvani-server-test-XXXXXX").string();
        path = ::mkdtemp(tmpl.data()) ? tmpl : std::string();
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::filesystem::path path;
};

class ServerProcess {
public:
    // `settings` are "Section.Key=value" overrides; extra flags go to the command line as they stand.
    ServerProcess(const std::filesystem::path& dataDir, std::vector<std::string> settings = {},
                  std::vector<std::string> env = {}) {
        Start(dataDir, settings, env);
    }
    ~ServerProcess() { Stop(); }
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    bool Running() const { return m_pid > 0 && channelPort > 0; }
    // Whether the process is still there (it may have ended by itself since the start).
    bool Alive() {
        int status = 0;
        if (m_pid <= 0) return false;
        if (::waitpid(m_pid, &status, WNOHANG) != m_pid) return true;
        m_pid = -1;
        m_exit = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return false;
    }
    int channelPort = 0;
    int httpPort = 0;
    std::string listenLine;
    std::filesystem::path logFile;

    // SIGTERM (or `signal`) and the exit code (-1 when it did not stop in time).
    int Stop(int signal = SIGTERM) {
        if (m_pid <= 0) return m_exit;
        ::kill(m_pid, signal);
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        int status = 0;
        while (std::chrono::steady_clock::now() < end) {
            if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
                m_pid = -1;
                m_exit = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
                return m_exit;
            }
            ::usleep(10000);
        }
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, &status, 0);
        m_pid = -1;
        return -1;
    }

    // SIGKILL, as a crash or a pulled plug: nothing is closed in order.
    void Kill() {
        if (m_pid <= 0) return;
        ::kill(m_pid, SIGKILL);
        int status = 0;
        ::waitpid(m_pid, &status, 0);
        m_pid = -1;
        m_exit = 128 + SIGKILL;
    }

    std::string Log() const {
        std::ifstream in(logFile);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }

private:
    // The port of the "host:port" that follows `marker` in the line, or 0.
    static int PortAfter(const std::string& line, const std::string& marker) {
        const auto at = line.find(marker);
        if (at == std::string::npos) return 0;
        const auto end = line.find_first_of(" ;", at + marker.size());
        const auto word = line.substr(
            at + marker.size(), end == std::string::npos ? std::string::npos : end - at - marker.size());
        const auto colon = word.rfind(':');
        if (colon == std::string::npos) return 0;
        int port = 0;
        for (char c : word.substr(colon + 1)) {
            if (c < '0' || c > '9') return 0;
            port = port * 10 + (c - '0');
        }
        return port;
    }

    void Start(const std::filesystem::path& dataDir, const std::vector<std::string>& settings,
               const std::vector<std::string>& env) {
        std::vector<std::string> args = {DORVANI_SERVER_BIN};
        if (!dataDir.empty()) {
            args.push_back("--data-dir");
            args.push_back(dataDir.string());
            logFile = dataDir.parent_path() / (dataDir.filename().string() + ".log");
        } else {
            logFile = std::filesystem::temp_directory_path() /
                      ("dorvani-server-test-" + std::to_string(::getpid()) + ".log");
        }
        // A fixed channel port among the settings replaces the free one.
        const bool fixedPort = std::any_of(settings.begin(), settings.end(), [](const std::string& s) {
            return s.rfind("Server.ChannelPort=", 0) == 0;
        });
        if (!fixedPort) {
            args.push_back("--port");
            args.push_back("0");
        }
        // And a fixed HTTP port the free one (a restart on the same ports).
        if (std::none_of(settings.begin(), settings.end(),
                         [](const std::string& s) { return s.rfind("Server.HttpPort=", 0) == 0; })) {
            args.push_back("--http-port");
            args.push_back("0");
        }
        for (const auto& s : settings) {
            args.push_back("--set");
            args.push_back(s);
        }
        int out[2];
        if (::pipe(out) != 0) return;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::dup2(out[1], 1);
            const int err = ::open(logFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
            if (err >= 0) ::dup2(err, 2);
            ::close(out[0]);
            for (const auto& e : env) ::putenv(const_cast<char*>(e.c_str()));
            std::vector<char*> argv;
            for (auto& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        ::close(out[1]);
        // The listen line names both ports.
        std::string line;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        while (std::chrono::steady_clock::now() < end && line.find('\n') == std::string::npos) {
            pollfd p{out[0], POLLIN, 0};
            if (::poll(&p, 1, 100) <= 0) continue;
            char c[256];
            const auto n = ::read(out[0], c, sizeof c);
            if (n <= 0) break;
            line.append(c, static_cast<std::size_t>(n));
        }
        ::close(out[0]);
        listenLine = line.substr(0, line.find('\n'));
        channelPort = PortAfter(listenLine, "listening on ");
        httpPort = PortAfter(listenLine, "http://");
    }

    pid_t m_pid = -1;
    int m_exit = -1;
};

// `dorvani-server ARGS --data-dir DIR` run to its end: its exit code and what it printed. The test's
// own paths only (quoted, never outside text).
inline int ServerCommand(const std::string& args, const std::filesystem::path& dataDir, std::string& output) {
    const std::string command =
        std::string(DORVANI_SERVER_BIN) + " " + args + " --data-dir '" + dataDir.string() + "' 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return -1;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
    const int status = ::pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// `dorvani-server --audit` on a data folder: its exit code and what it printed.
inline int AuditCommand(const std::filesystem::path& dataDir, std::string& output) {
    return ServerCommand("--audit", dataDir, output);
}

}  // namespace servertest
