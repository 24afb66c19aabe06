// 1,000 and 10,000 concurrent connections doing the key exchange, sign-in and lobby entry
// against a real dorvani-server over loopback, then rounds of lobby entries; beside it, in the
// same run, a bare asio echo server with the same framing (in a process of its own, one loop).
// Reports requests per second and the 99th percentile of latency for both, and the server's
// memory per idle signed-in connection (its resident size grown while all connections sit signed
// in, divided by their number). BM_IdleConnectionMemory holds as many signed-in connections as
// the server's descriptors allow (19,500 where a process may open 20,000 files), from four
// client processes, and reports the same memory figure.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <asio.hpp>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "protocol/C2SMessages.h"
#include "protocol/S2CMessages.h"

namespace {

using asio::awaitable;
using asio::use_awaitable;
using asio::ip::tcp;
using Clock = std::chrono::steady_clock;

constexpr int LobbyRounds = 10;

// Filled by every client coroutine of one RunClients call. One thread drives that loop, so the
// plain counters and the vector need no lock. latencyUs gets one entry per completed exchange, not
// per client.
struct Stats {
    std::vector<double> latencyUs;
    int done = 0;
    int failed = 0;
};

// Builds one framed request ready to send. Only the first out.size bytes of the assembler's buffer
// belong to the packet, so only those are copied out.
std::vector<std::uint8_t> Packet(std::uint16_t id, std::uint32_t key, const IXBinaryWritable& msg,
                                 std::int32_t n) {
    AssembledBuffer out;
    PacketAssembler::AssemblePacket(out, id, n, key, msg);
    return {out.stream.begin(), out.stream.begin() + out.size};
}

awaitable<std::vector<std::uint8_t>> ReadPacket(tcp::socket& s) {
    // The first two bytes hold the whole packet's length, low byte first and counting themselves.
    // Bytes 2C 01 give 300, so 298 more are read. A length below 2 is raised to 2, which makes the
    // second read empty instead of letting its size wrap below zero. A closed connection throws
    // out of here to the caller's catch.
    std::vector<std::uint8_t> p(2);
    co_await asio::async_read(s, asio::buffer(p), use_awaitable);
    const int len = p[0] | (p[1] << 8);
    p.resize(static_cast<std::size_t>(std::max(len, 2)));
    co_await asio::async_read(s, asio::buffer(p.data() + 2, p.size() - 2), use_awaitable);
    co_return p;
}

// One exchange: a request, then `answers` packets back; the key answer's key is kept.
awaitable<void> Exchange(tcp::socket& s, std::vector<std::uint8_t> req, int answers, Stats& st,
                         std::uint32_t* key) {
    // The clock covers the write and all answers, so an exchange with three answers is timed to
    // the end of the third.
    const auto t0 = Clock::now();
    co_await asio::async_write(s, asio::buffer(req), use_awaitable);
    for (int i = 0; i < answers; ++i) {
        auto p = co_await ReadPacket(s);
        // Only the first exchange with the real server passes a key pointer. Its answer is read
        // with key 0 because no key has been agreed yet.
        if (key) {
            auto read = S2CRegistry::ReadPacket(p, 0);
            if (read.status == PacketStatus::Ok)
                if (auto* k = std::get_if<SC_ENCRYPT_KEY_RES>(&*read.message)) *key = k->iEncryptKey;
        }
    }
    // Reached only when all answers have arrived; an exchange that throws leaves no sample.
    st.latencyUs.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
}

// Register creates the accounts and disconnects. Server signs in to those accounts and runs the
// lobby rounds. Echo sends the same requests as Server but expects each packet back exactly once.
enum class Mode { Register, Server, Echo };

// A client: key exchange, sign-in (or registration), lobby entry; then it waits signed in until
// `go` is cancelled, and runs its rounds of lobby entries.
awaitable<void> Client(tcp::endpoint ep, int index, Mode mode, Stats& setup, Stats& rounds,
                       asio::steady_timer& go, int& signedIn) {
    const bool echo = mode == Mode::Echo;
    try {
        tcp::socket s(co_await asio::this_coro::executor);
        co_await s.async_connect(ep, use_awaitable);
        // Without this, small requests could be held back to be merged, and that delay would show
        // up as latency.
        s.set_option(tcp::no_delay(true));
        std::uint32_t key = 0;
        std::int32_t n = 0;
        CS_ENCRYPT_KEY_REQ keyReq;
        keyReq.iClientPacketVersion = 1;
        // Must finish before any later packet is built, since those are scrambled with the key it
        // stores. The echo's answer is the request itself and holds no key, so nothing is parsed
        // there.
        co_await Exchange(s, Packet(101, 0, keyReq, ++n), 1, setup, echo ? nullptr : &key);
        if (echo) key = 0x12345678;  // the echo scrambles with a key too, so both sides do the same work
        const std::string id = "bench-device-" + std::to_string(index);
        CS_LOGIN_REQ login;
        login.bFlatformType = 2;
        login.szFlatformId = id;
        if (mode == Mode::Register) {
            // The account does not exist yet, so the sign-in is answered by one packet; the
            // registration that follows is answered by three.
            co_await Exchange(s, Packet(104, key, login, ++n), 1, setup, nullptr);
            CS_MEMBER_REGIST_REQ reg;
            reg.bFlatformType = 2;
            reg.szPlatformId = id;
            reg.szNickname = "B" + std::to_string(index);
            reg.szNationCode = "KR";
            co_await Exchange(s, Packet(105, key, reg, ++n), 3, setup, nullptr);
            ++setup.done;
            co_return;
        }
        // A registered account gets three packets in answer to its sign-in, the echo one. Waiting
        // for a wrong count would either hang the client or leave packets to be taken for the next
        // answer.
        co_await Exchange(s, Packet(104, key, login, ++n), echo ? 1 : 3, setup, nullptr);
        co_await Exchange(s, Packet(500, key, CS_LOBBY_ENTER_REQ{}, ++n), 1, setup, nullptr);
        // There is no suspension between this count and the timer wait below, so once RunClients
        // sees the last client counted, every signed-in client is already waiting and the cancel
        // reaches it.
        ++setup.done;
        ++signedIn;
        asio::error_code ec;
        // Cancelling completes the wait with an error; it is redirected into ec because here it is
        // the start signal, not a failure.
        co_await go.async_wait(asio::redirect_error(use_awaitable, ec));
        for (int r = 0; r < LobbyRounds; ++r)
            co_await Exchange(s, Packet(500, key, CS_LOBBY_ENTER_REQ{}, ++n), 1, rounds, nullptr);
        ++rounds.done;
    } catch (const std::exception&) {
        // One broken connection ends only its own client. Failures during the lobby rounds are
        // counted here too, so setup.failed covers both phases.
        ++setup.failed;
    }
}

// The rates count exchanges, not clients: a Server client adds three to the setup phase and
// LobbyRounds to the rounds.
struct RunResult {
    double setupRps = 0, roundsRps = 0, p99Us = 0, roundsP99Us = 0;
    int failed = 0;
    double idleBytesPerConnection = 0;
};

// Takes its own copy to sort. The index is rounded down: 10,000 samples give 0.99 * 9999 =
// 9899.01, so element 9899. No samples give 0.
double P99(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[static_cast<std::size_t>(0.99 * static_cast<double>(v.size() - 1))];
}

// Runs every client on one loop; `idle` is called while all are signed in and idle.
template <class Idle>
RunResult RunClients(tcp::endpoint ep, Mode mode, Idle idle, int first, int count) {
    asio::io_context io;
    Stats setup, rounds;
    asio::steady_timer go(io, Clock::time_point::max());
    int signedIn = 0;
    const auto t0 = Clock::now();
    for (int i = first; i < first + count; ++i)
        asio::co_spawn(io, Client(ep, i, mode, setup, rounds, go, signedIn), asio::detached);
    Clock::time_point t1{}, t2{};
    // Run until everyone is signed in (or failed), look at the idle server, then release them.
    while (setup.done + setup.failed < count && io.run_one()) {
    }
    t1 = Clock::now();
    RunResult r;
    if (mode != Mode::Register) {
        idle();
        go.cancel();
        const auto tr = Clock::now();
        io.run();
        t2 = Clock::now();
        r.roundsRps =
            static_cast<double>(rounds.latencyUs.size()) / std::chrono::duration<double>(t2 - tr).count();
        r.roundsP99Us = P99(rounds.latencyUs);
    } else {
        io.run();
    }
    r.setupRps = static_cast<double>(setup.latencyUs.size()) / std::chrono::duration<double>(t1 - t0).count();
    auto all = setup.latencyUs;
    r.p99Us = P99(all);
    r.failed = setup.failed;
    return r;
}

// A bare asio echo server with the channel framing: every whole packet goes straight back.
awaitable<void> EchoSession(tcp::socket s) {
    try {
        for (;;) {
            auto p = co_await ReadPacket(s);
            co_await asio::async_write(s, asio::buffer(p), use_awaitable);
        }
    } catch (const std::exception&) {
    }
}
// Loops until its io_context is stopped. The acceptor is held by reference and must outlive that
// loop.
awaitable<void> EchoAccept(tcp::acceptor& a) {
    for (;;) {
        auto s = co_await a.async_accept(use_awaitable);
        s.set_option(tcp::no_delay(true));
        asio::co_spawn(a.get_executor(), EchoSession(std::move(s)), asio::detached);
    }
}

// Reads the resident size from Linux's /proc: "VmRSS:  5120 kB" gives 5120, as stol skips the
// blanks and stops at the unit. Gives 0 if the file or the line is absent.
long ResidentKiB(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return 0;
}

struct Child {
    pid_t pid = -1;
    int port = 0;
};
Child StartServer(const std::filesystem::path& dataDir) {
    int out[2];
    if (::pipe(out) != 0) return {};
    Child c;
    c.pid = ::fork();
    if (c.pid == 0) {
        ::dup2(out[1], 1);
        ::close(out[0]);
        std::vector<std::string> args = {DORVANI_SERVER_BIN,
                                         "--data-dir",
                                         dataDir.string(),
                                         "--port",
                                         "0",
                                         "--http-port",
                                         "-1",
                                         "--log-level",
                                         "warn",
                                         "--set",
                                         "Limits.ConnectionsPerAddress=20000",
                                         "--set",
                                         "Limits.MaxConnections=20000",
                                         "--set",
                                         "Limits.RequestsPerSecond=100000",
                                         "--set",
                                         "Limits.RequestBurst=100000",
                                         "--set",
                                         "Limits.FailedLoginsPerAddress=100000",
                                         "--set",
                                         "Limits.RegistrationsPerAddress=1000000",
                                         "Limits.KeyExchangeTimeoutSec=120"};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(out[1]);
    std::string line;
    char ch;
    while (::read(out[0], &ch, 1) == 1 && ch != '\n') line.push_back(ch);
    ::close(out[0]);
    // "listening on 127.0.0.1:PORT ..."
    const auto at = line.find("listening on ");
    const auto space = at == std::string::npos ? at : line.find(' ', at + 13);
    const auto colon = at == std::string::npos ? at : line.rfind(':', space);
    if (colon != std::string::npos) c.port = std::atoi(line.c_str() + colon + 1);
    return c;
}

void RaiseFileLimit() {
    rlimit lim{};
    ::getrlimit(RLIMIT_NOFILE, &lim);
    lim.rlim_cur = lim.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &lim);
}

int FileLimit() {
    rlimit lim{};
    ::getrlimit(RLIMIT_NOFILE, &lim);
    return static_cast<int>(std::min<rlim_t>(lim.rlim_cur, 1 << 20));
}

// The echo server in a child process, so that its sockets do not count against the clients'.
Child StartEcho() {
    int out[2];
    if (::pipe(out) != 0) return {};
    asio::io_context io;
    tcp::acceptor acceptor(io, tcp::endpoint(asio::ip::address_v4::loopback(), 0));
    acceptor.listen(asio::socket_base::max_listen_connections);
    Child c;
    c.port = acceptor.local_endpoint().port();
    c.pid = ::fork();
    if (c.pid == 0) {
        asio::co_spawn(io, EchoAccept(acceptor), asio::detached);
        io.run();
        ::_exit(0);
    }
    return c;
}

void Register(tcp::endpoint ep, int count) {
    for (int wave = 0; wave < count; wave += 250)
        RunClients(
            ep, Mode::Register, [] {}, wave, std::min(250, count - wave));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // registrations' connections gone
}

void BM_LobbyEntryAgainstEcho(benchmark::State& state) {
    const int connections = static_cast<int>(state.range(0));
    RaiseFileLimit();
    if (FileLimit() < connections + 200) {
        state.SkipWithError("too few file descriptors");
        return;
    }
    const auto dataDir =
        std::filesystem::temp_directory_path() / ("dorvani-bench-" + std::to_string(::getpid()));
    for (auto _ : state) {
        const Child echoServer = StartEcho();
        const tcp::endpoint echoEp(asio::ip::address_v4::loopback(),
                                   static_cast<std::uint16_t>(echoServer.port));
        const RunResult echo = RunClients(
            echoEp, Mode::Echo, [] {}, 0, connections);
        ::kill(echoServer.pid, SIGKILL);
        ::waitpid(echoServer.pid, nullptr, 0);

        std::filesystem::remove_all(dataDir);
        const Child child = StartServer(dataDir);
        if (child.port == 0) {
            state.SkipWithError("the server did not start");
            return;
        }
        const tcp::endpoint ep(asio::ip::address_v4::loopback(), static_cast<std::uint16_t>(child.port));
        Register(ep, connections);
        const long before = ResidentKiB(child.pid);
        long during = 0;
        const RunResult srv = RunClients(
            ep, Mode::Server,
            [&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
                during = ResidentKiB(child.pid);
            },
            0, connections);
        ::kill(child.pid, SIGTERM);
        ::waitpid(child.pid, nullptr, 0);
        std::filesystem::remove_all(dataDir);

        state.counters["server_setup_rps"] = srv.setupRps;
        state.counters["server_lobby_rps"] = srv.roundsRps;
        state.counters["server_p99_us"] = srv.p99Us;
        state.counters["server_lobby_p99_us"] = srv.roundsP99Us;
        state.counters["echo_setup_rps"] = echo.setupRps;
        state.counters["echo_lobby_rps"] = echo.roundsRps;
        state.counters["echo_p99_us"] = echo.p99Us;
        state.counters["echo_lobby_p99_us"] = echo.roundsP99Us;
        state.counters["lobby_rate_vs_echo"] = echo.roundsRps > 0 ? srv.roundsRps / echo.roundsRps : 0;
        state.counters["setup_rate_vs_echo"] = echo.setupRps > 0 ? srv.setupRps / echo.setupRps : 0;
        state.counters["idle_bytes_per_connection"] =
            static_cast<double>(during - before) * 1024.0 / static_cast<double>(connections);
        state.counters["failed_connections"] = srv.failed + echo.failed;
    }
}
BENCHMARK(BM_LobbyEntryAgainstEcho)
    ->Arg(1000)
    ->Arg(10000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Signed-in connections from four client processes, held idle while the server's memory is read.
void BM_IdleConnectionMemory(benchmark::State& state) {
    RaiseFileLimit();
    const int connections = std::min(19500, FileLimit() - 400);
    constexpr int Processes = 4;
    const auto dataDir =
        std::filesystem::temp_directory_path() / ("dorvani-bench-idle-" + std::to_string(::getpid()));
    for (auto _ : state) {
        std::filesystem::remove_all(dataDir);
        const Child child = StartServer(dataDir);
        if (child.port == 0) {
            state.SkipWithError("the server did not start");
            return;
        }
        const tcp::endpoint ep(asio::ip::address_v4::loopback(), static_cast<std::uint16_t>(child.port));
        Register(ep, connections);
        const long before = ResidentKiB(child.pid);
        std::vector<pid_t> clients;
        std::vector<int> ready, go;
        int failed = 0;
        for (int k = 0; k < Processes; ++k) {
            int up[2], down[2];
            if (::pipe(up) != 0 || ::pipe(down) != 0) return;
            const int first = connections * k / Processes, count = connections * (k + 1) / Processes - first;
            const pid_t pid = ::fork();
            if (pid == 0) {
                ::close(up[0]);
                ::close(down[1]);
                const RunResult r = RunClients(
                    ep, Mode::Server,
                    [&] {
                        const char signedIn = 1;
                        (void)!::write(up[1], &signedIn, 1);
                        char release = 0;
                        (void)!::read(down[0], &release, 1);
                    },
                    first, count);
                const char result = static_cast<char>(std::min(r.failed, 100));
                (void)!::write(up[1], &result, 1);
                ::_exit(0);
            }
            ::close(up[1]);
            ::close(down[0]);
            clients.push_back(pid);
            ready.push_back(up[0]);
            go.push_back(down[1]);
        }
        for (int fd : ready) {
            char c = 0;
            (void)!::read(fd, &c, 1);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        const long during = ResidentKiB(child.pid);
        for (int fd : go) {
            const char c = 1;
            (void)!::write(fd, &c, 1);
            ::close(fd);
        }
        for (std::size_t k = 0; k < clients.size(); ++k) {
            char c = 0;
            if (::read(ready[k], &c, 1) == 1) failed += c;
            ::close(ready[k]);
            ::waitpid(clients[k], nullptr, 0);
        }
        ::kill(child.pid, SIGTERM);
        ::waitpid(child.pid, nullptr, 0);
        std::filesystem::remove_all(dataDir);
        state.counters["connections"] = connections;
        state.counters["idle_bytes_per_connection"] =
            static_cast<double>(during - before) * 1024.0 / static_cast<double>(connections);
        state.counters["failed_connections"] = failed;
    }
}
BENCHMARK(BM_IdleConnectionMemory)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
