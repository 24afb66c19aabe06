// 4-seat online matches against a real dorvani-server over loopback, every seat a client of its
// own (no server bots): each seat signs in (registering once), matches, loads, and when its turn
// comes rolls and chooses a token after a pause of one step (drawn between 0.75 and 1.25 steps,
// so that matches do not all act in the same millisecond), acknowledges every turn's end, and
// matches again when its match is over. Seat clients are spread over processes of at most 5,000
// connections, each from its own loopback address. Reports, per number of matches and step, the
// 99th percentile of a roll's answer (CS_GAME_DICE_ROLL to SC_GAME_DICE_RESULT) and the server's
// CPU time per turn over the measured window.
//
//   bench_server_matches                     100, 1,000 and the most matches the descriptors
//                                            allow, at 1 s and at 150 ms a step
//   bench_server_matches STEP_MS             the three sizes at one step
//   bench_server_matches MATCHES STEP_MS [SECONDS]
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <asio.hpp>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <sstream>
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

constexpr int SeatsPerProcess = 5000;

double Ms(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(t.time_since_epoch()).count();
}

struct Window {
    double fromMs = 0, toMs = 0;  // steady clock, the same in every process of the machine
    bool Inside(double ms) const { return ms >= fromMs && ms < toMs; }
};

struct Tally {
    std::vector<float> rollMs;
    long turns = 0;    // counted by each match's first seat
    long matches = 0;  // finished, counted by each match's first seat
    long failed = 0;
};

class Seat : public std::enable_shared_from_this<Seat> {
public:
    Seat(tcp::socket socket, int index, double stepMs, Window window, Tally& tally)
        : m_socket(std::move(socket)),
          m_index(index),
          m_stepMs(stepMs),
          m_window(window),
          m_tally(tally),
          m_random(static_cast<std::uint32_t>(index) * 7919u + 17u) {}

    // A coroutine starts when it is first resumed: the seat comes as an owning argument.
    static awaitable<void> Drive(std::shared_ptr<Seat> seat, tcp::endpoint server) {
        co_await seat->Run(server);
    }

    awaitable<void> Run(tcp::endpoint server) {
        try {
            co_await m_socket.async_connect(server, use_awaitable);
            m_socket.set_option(tcp::no_delay(true));
            CS_ENCRYPT_KEY_REQ key;
            key.iClientPacketVersion = 1;
            Send(key);
            for (;;) {
                std::vector<std::uint8_t> p(2);
                co_await asio::async_read(m_socket, asio::buffer(p), use_awaitable);
                const int len = p[0] | (p[1] << 8);
                p.resize(static_cast<std::size_t>(std::max(len, 2)));
                co_await asio::async_read(m_socket, asio::buffer(p.data() + 2, p.size() - 2), use_awaitable);
                auto read = S2CRegistry::ReadPacket(p, m_key);
                if (read.status == PacketStatus::Ok && read.message)
                    std::visit([&](auto& m) { On(m); }, *read.message);
                if (Ms(Clock::now()) >= m_window.toMs) break;
            }
        } catch (const std::exception& e) {
            if (Ms(Clock::now()) < m_window.toMs) ++m_tally.failed;
        }
    }

private:
    template <class T>
    void Send(const T& msg) {
        AssembledBuffer out;
        PacketAssembler::AssemblePacket(out, static_cast<std::uint16_t>(T::Id), ++m_numbering, m_key, msg);
        asio::error_code ec;
        asio::write(m_socket, asio::buffer(out.stream.data(), out.size), ec);
    }
    // After a pause of about one step.
    template <class F>
    void Later(F f) {
        const double pause = m_stepMs * std::uniform_real_distribution<double>(0.75, 1.25)(m_random);
        auto timer = std::make_shared<asio::steady_timer>(m_socket.get_executor());
        timer->expires_after(std::chrono::microseconds(static_cast<long>(pause * 1000)));
        timer->async_wait([self = shared_from_this(), timer, f](const asio::error_code& ec) {
            if (!ec) f(*self);
        });
    }
    std::string Id() const { return "bench-seat-" + std::to_string(m_index); }
    void Match() {
        CS_ROOM_MATCH_REQ req;
        req.iBetIndex = 0;
        req.byMaxPlayer = 4;
        req.byGameMode = 0;
        Send(req);
    }

    template <class T>
    void On(const T&) {}
    void On(const SC_ENCRYPT_KEY_RES& m) {
        m_key = m.iEncryptKey;
        CS_LOGIN_REQ login;
        login.bFlatformType = 2;
        login.szFlatformId = Id();
        Send(login);
    }
    void On(const SC_LOGIN_RES& m) {
        if (m.sErrorCode == 1) {
            CS_MEMBER_REGIST_REQ reg;
            reg.bFlatformType = 2;
            reg.szPlatformId = Id();
            reg.szNickname = "S" + std::to_string(m_index);
            reg.szNationCode = "KR";
            Send(reg);
            return;
        }
        if (m.sErrorCode != 0) return;
        m_uid = m.userBasicInfo.iUid;
        Match();
    }
    void On(const SC_MEMBER_REGIST_RES& m) {
        if (m.sErrorCode != 0) return;
        m_uid = m.userBasicInfo.iUid;
        Match();
    }
    void On(const SC_ROOM_INFO_SND& m) {
        for (const auto& p : m.lstPlayerInfos)
            if (p.iUid == m_uid) m_order = p.byPlayerOrder;
    }
    void On(const SC_ROOM_GAME_START&) { Send(CS_GAME_LOAD_FIN{}); }
    void On(const SC_GAME_TURN_DICE_READY& m) {
        if (m.byPlayerOrder != m_order) return;
        Later([](Seat& s) {
            s.m_rollSentMs = Ms(Clock::now());
            CS_GAME_DICE_ROLL roll;
            roll.byDiceGague = 1;
            s.Send(roll);
        });
    }
    void On(const SC_GAME_DICE_RESULT& m) {
        if (m.byPlayerOrder != m_order || m.isServerProc || m_rollSentMs <= 0) return;
        const double now = Ms(Clock::now());
        if (m_window.Inside(now)) m_tally.rollMs.push_back(static_cast<float>(now - m_rollSentMs));
        m_rollSentMs = 0;
    }
    void On(const SC_GAME_SELECT_MARKER& m) {
        if (m.byPlayerOrder != m_order) return;
        std::uint8_t pick = 0;
        for (const auto& marker : m.lstMarkers)
            if (marker.enableSelect && pick == 0) pick = marker.byMarkerIndex;
        if (pick == 0) return;
        Later([pick](Seat& s) {
            CS_GAME_SELECT_MARKER select;
            select.byMarkerIndex = pick;
            s.Send(select);
        });
    }
    void On(const SC_GAME_TURN_FINISH& m) {
        if (m_order == 0 && m_window.Inside(Ms(Clock::now()))) ++m_tally.turns;
        CS_GAME_TURN_NEXT next;
        next.byPlayerOrder = m.byPlayerOrder;
        next.iCheckCode = m.iCheckCode;
        Send(next);
    }
    void On(const SC_GAME_OVER&) {
        if (m_order == 0 && m_window.Inside(Ms(Clock::now()))) ++m_tally.matches;
        m_order = -1;
        Send(CS_ROOM_EXIT_REQ{});
        Match();
    }

    tcp::socket m_socket;
    int m_index;
    double m_stepMs;
    Window m_window;
    Tally& m_tally;
    std::mt19937 m_random;
    std::uint32_t m_key = 0;
    std::int32_t m_numbering = 0;
    std::int32_t m_uid = 0;
    int m_order = -1;
    double m_rollSentMs = 0;
};

// One client process: seats [first, first + count) from 127.0.0.(2 + slot); writes its tally.
void RunSeats(int port, int first, int count, int slot, double stepMs, Window window,
              const std::string& out) {
    asio::io_context io;
    Tally tally;
    const tcp::endpoint server(asio::ip::address_v4::loopback(), static_cast<std::uint16_t>(port));
    const auto source = asio::ip::make_address_v4("127.0.0." + std::to_string(2 + slot));
    for (int i = first; i < first + count; ++i) {
        tcp::socket s(io);
        s.open(tcp::v4());
        s.bind(tcp::endpoint(source, 0));
        auto seat = std::make_shared<Seat>(std::move(s), i, stepMs, window, tally);
        asio::co_spawn(io, Seat::Drive(seat, server), asio::detached);
    }
    asio::steady_timer stop(io);
    stop.expires_at(Clock::time_point(std::chrono::microseconds(static_cast<long>(window.toMs * 1000)) +
                                      std::chrono::seconds(1)));
    stop.async_wait([&](const asio::error_code&) { io.stop(); });
    io.run();
    std::ofstream f(out);
    f << tally.turns << ' ' << tally.matches << ' ' << tally.failed << '\n';
    for (float v : tally.rollMs) f << v << '\n';
}

long CpuTicks(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto close = text.rfind(')');
    if (close == std::string::npos) return 0;
    std::istringstream rest(text.substr(close + 2));
    std::string field;
    long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && rest >> field; ++i) {
        if (i == 14) utime = std::stol(field);
        if (i == 15) stime = std::stol(field);
    }
    return utime + stime;
}

struct Server {
    pid_t pid = -1;
    int port = 0;
};

Server StartServer(const std::filesystem::path& dataDir) {
    int out[2];
    if (::pipe(out) != 0) return {};
    Server c;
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
                                         "error",
                                         "--set",
                                         "Limits.ConnectionsPerAddress=20000",
                                         "--set",
                                         "Limits.MaxConnections=20000",
                                         "--set",
                                         "Limits.RequestsPerSecond=1000",
                                         "--set",
                                         "Limits.RequestBurst=2000",
                                         "--set",
                                         "Limits.FailedLoginsPerAddress=1000000",
                                         "--set",
                                         "Limits.RegistrationsPerAddress=1000000",
                                         "--set",
                                         "Limits.KeyExchangeTimeoutSec=300",
                                         "--set",
                                         "Match.BotFillSec=600"};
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
    const auto at = line.find("listening on ");
    const auto space = at == std::string::npos ? at : line.find(' ', at + 13);
    const auto colon = at == std::string::npos ? at : line.rfind(':', space);
    if (colon != std::string::npos) c.port = std::atoi(line.c_str() + colon + 1);
    return c;
}

struct Result {
    double p99Ms = 0, p50Ms = 0, cpuPerTurnUs = 0, turnsPerSec = 0;
    long rolls = 0, turns = 0, matches = 0, failed = 0;
};

Result Run(const Server& server, int matches, double stepMs, double warmSec, double measureSec) {
    const int seats = matches * 4;
    const double start = Ms(Clock::now());
    const Window window{start + warmSec * 1000, start + (warmSec + measureSec) * 1000};
    const auto dir =
        std::filesystem::temp_directory_path() / ("dorvani-matches-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::vector<pid_t> children;
    std::vector<std::string> outs;
    for (int first = 0, slot = 0; first < seats; first += SeatsPerProcess, ++slot) {
        const int count = std::min(SeatsPerProcess, seats - first);
        outs.push_back((dir / ("seats" + std::to_string(slot))).string());
        const pid_t pid = ::fork();
        if (pid == 0) {
            RunSeats(server.port, first, count, slot, stepMs, window, outs.back());
            ::_exit(0);
        }
        children.push_back(pid);
    }
    std::this_thread::sleep_until(
        Clock::time_point(std::chrono::microseconds(static_cast<long>(window.fromMs * 1000))));
    const long cpu0 = CpuTicks(server.pid);
    std::this_thread::sleep_until(
        Clock::time_point(std::chrono::microseconds(static_cast<long>(window.toMs * 1000))));
    const long cpu1 = CpuTicks(server.pid);
    for (pid_t c : children) ::waitpid(c, nullptr, 0);
    Result r;
    std::vector<float> all;
    for (const auto& o : outs) {
        std::ifstream f(o);
        long turns = 0, done = 0, failed = 0;
        f >> turns >> done >> failed;
        r.turns += turns;
        r.matches += done;
        r.failed += failed;
        float v = 0;
        while (f >> v) all.push_back(v);
    }
    std::filesystem::remove_all(dir);
    r.rolls = static_cast<long>(all.size());
    std::sort(all.begin(), all.end());
    if (!all.empty()) {
        r.p99Ms = all[static_cast<std::size_t>(0.99 * static_cast<double>(all.size() - 1))];
        r.p50Ms = all[all.size() / 2];
    }
    const double cpuSec = static_cast<double>(cpu1 - cpu0) / static_cast<double>(::sysconf(_SC_CLK_TCK));
    if (r.turns > 0) r.cpuPerTurnUs = cpuSec * 1e6 / static_cast<double>(r.turns);
    r.turnsPerSec = static_cast<double>(r.turns) / measureSec;
    return r;
}

}  // namespace

int main(int argc, char** argv) {
    rlimit lim{};
    ::getrlimit(RLIMIT_NOFILE, &lim);
    lim.rlim_cur = lim.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &lim);
    // The server needs a descriptor a seat and some of its own.
    const int most = static_cast<int>(std::min<rlim_t>(lim.rlim_cur, 1 << 20) - 200) / 4;
    std::vector<std::pair<int, double>> runs;
    double measureSec = 20;
    if (argc == 2) {  // STEP_MS: the three sizes at one step
        for (int m : {100, 1000, most}) runs.emplace_back(m, std::atof(argv[1]));
    } else if (argc >= 3) {
        runs.emplace_back(std::min(most, std::atoi(argv[1])), std::atof(argv[2]));
        if (argc >= 4) measureSec = std::atof(argv[3]);
    } else {
        for (double step : {1000.0, 150.0})
            for (int m : {100, 1000, most}) runs.emplace_back(m, step);
    }
    const auto dataDir =
        std::filesystem::temp_directory_path() / ("dorvani-bench-matches-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dataDir);
    const Server server = StartServer(dataDir);
    if (server.port == 0) {
        std::fprintf(stderr, "bench_server_matches: the server did not start\n");
        return 1;
    }
    std::printf("bench_server_matches: %u cores, load average ", std::thread::hardware_concurrency());
    if (std::ifstream load("/proc/loadavg"); load) {
        double a = 0, b = 0, c = 0;
        load >> a >> b >> c;
        std::printf("%.1f %.1f %.1f", a, b, c);
    }
    std::printf("; %.0f s measured after the warm-up\n", measureSec);
    std::printf("%8s %8s %10s %10s %12s %10s %8s %7s\n", "matches", "step ms", "roll p50", "roll p99",
                "CPU/turn us", "turns/s", "rolls", "failed");
    int registered = 0;
    for (const auto& [matches, step] : runs) {
        // Long enough for every seat to sign in (and register, the first time: about 1,000 a
        // second on a loaded machine) and for every match to start.
        const int added = std::max(0, matches * 4 - registered);
        registered = std::max(registered, matches * 4);
        const double warm = 5 + static_cast<double>(matches) * 4 / 2000.0 +
                            static_cast<double>(added) / 1000.0 + step * 3 / 1000.0;
        const Result r = Run(server, matches, step, warm, measureSec);
        std::printf("%8d %8.0f %8.2fms %8.2fms %12.1f %10.1f %8ld %7ld\n", matches, step, r.p50Ms, r.p99Ms,
                    r.cpuPerTurnUs, r.turnsPerSec, r.rolls, r.failed);
        std::fflush(stdout);
        // The seats' connections close; their rooms are given up before the next run.
        std::this_thread::sleep_for(std::chrono::seconds(3));
    }
    ::kill(server.pid, SIGTERM);
    ::waitpid(server.pid, nullptr, 0);
    std::filesystem::remove_all(dataDir);
    return 0;
}
