#include "server/DorvaniServer.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <sys/file.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ostream>

#include "server/SqliteAccountStore.h"

namespace server {

DorvaniServer::DorvaniServer(ServerSettings settings) : m_settings(std::move(settings)) {}

DorvaniServer::~DorvaniServer() {
    if (m_listener) m_listener->Stop();
    if (m_http) m_http->Stop();
    // The lock goes last: the store must be closed before another server may open it.
    m_http.reset();
    m_listener.reset();
    m_channel.reset();
    if (m_lockFd >= 0) ::close(m_lockFd);
}

namespace {

// Owner-only access for a file or folder of the data folder: a log line when it changes the mode
// of one that was there before (`existed`), and one when it cannot.
void KeepPrivate(const std::filesystem::path& path, mode_t wanted, bool existed = true) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return;
    const mode_t mode = st.st_mode & 07777;
    if ((mode & 077) == 0) return;
    char was[8];
    char now[8];
    std::snprintf(was, sizeof was, "%04o", static_cast<unsigned>(mode));
    std::snprintf(now, sizeof now, "%04o", static_cast<unsigned>(wanted));
    if (::chmod(path.c_str(), wanted) != 0) {
        base::Logger(CORE)->warn(
            "cannot make {} private (mode {}, wanted {}): {}; others on this host may read it", path.string(),
            was, now, std::strerror(errno));
        return;
    }
    if (existed)
        base::Logger(CORE)->warn("{} was open to others (mode {}); it is now {}", path.string(), was, now);
}

}  // namespace

bool DorvaniServer::LockDataDir(std::string& error) {
    const auto file = m_settings.DataDir / "dorvani.lock";
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = "cannot open the lock file " + file.string() + ": " + std::strerror(errno);
        return false;
    }
    // The lock lives as long as this open file: a killed server leaves no stale lock.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int why = errno;
        char pid[32] = {};
        const auto n = ::pread(fd, pid, sizeof pid - 1, 0);
        ::close(fd);
        if (why == EWOULDBLOCK) {
            std::string holder = n > 0 ? std::string(pid, static_cast<std::size_t>(n)) : std::string("?");
            while (!holder.empty() && (holder.back() == '\n' || holder.back() == ' ')) holder.pop_back();
            error = "the data folder " + m_settings.DataDir.string() +
                    " is in use by another dorvani-server (pid " + holder +
                    "); stop that one first, or give this one its own --data-dir";
        } else {
            error = "cannot lock " + file.string() + ": " + std::strerror(why);
        }
        return false;
    }
    const std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd, 0) != 0 ||
        ::pwrite(fd, pid.data(), pid.size(), 0) != static_cast<ssize_t>(pid.size()))
        base::Logger(CORE)->warn("cannot write the process id into {}", file.string());
    m_lockFd = fd;
    return true;
}

// A file that opens is either accepted whole or reported, and is not rewritten: a new key would no
// longer match hashes made with the old one.
bool DorvaniServer::LoadOrCreateKey(const std::filesystem::path& file, std::array<std::uint8_t, 32>& key,
                                    std::string& error) {
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        const auto n = ::read(fd, key.data(), key.size());
        std::uint8_t extra = 0;
        // Asking for one more byte exposes a longer file: with 33 bytes, n is 32 but more is 1,
        // and the key is refused.
        const auto more = ::read(fd, &extra, 1);
        ::close(fd);
        if (n != static_cast<ssize_t>(key.size()) || more != 0) {
            error = file.string() + " is not a key of this server (32 bytes); it is left as it is";
            return false;
        }
        return true;
    }
    // O_EXCL makes creation fail if the file exists after all, for instance when it could not be
    // opened for reading, so an existing key is not truncated.
    fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = "cannot create " + file.string();
        return false;
    }
    randombytes_buf(key.data(), key.size());
    // The key counts as made only once fsync succeeds. A partly written file is removed below,
    // since the next start would refuse it for its length.
    const bool ok =
        ::write(fd, key.data(), key.size()) == static_cast<ssize_t>(key.size()) && ::fsync(fd) == 0;
    ::close(fd);
    if (!ok) {
        ::unlink(file.c_str());
        error = "cannot write " + file.string();
    }
    return ok;
}

bool DorvaniServer::Start(std::string& error) {
    if (sodium_init() < 0) {
        error = "libsodium could not start";
        return false;
    }
    if (!ServerClock(m_settings).Valid()) {
        error = "Server.DayZone \"" + m_settings.DayZone + "\" is neither local nor UTC+hh:mm";
        return false;
    }
    std::error_code ec;
    const bool existed = std::filesystem::exists(m_settings.DataDir, ec);
    std::filesystem::create_directories(m_settings.DataDir, ec);
    if (ec) {
        error = "cannot create the data folder " + m_settings.DataDir.string() + ": " + ec.message();
        return false;
    }
    KeepPrivate(m_settings.DataDir, 0700, existed);
    if (!LockDataDir(error)) return false;
    const auto keyFile = m_settings.DataDir / "identity.key";
    const auto storeFile = m_settings.DataDir / "dorvani.sqlite";
    // A new key beside old accounts would make every platform id unknown: only a fresh folder
    // gets one.
    if (!std::filesystem::exists(keyFile, ec) && std::filesystem::exists(storeFile, ec)) {
        error = keyFile.string() + " is missing beside the store " + storeFile.string() +
                ": without it no account can be found again. Put the key back from the backup of this folder "
                "(a new key is made only for a folder without a store)";
        return false;
    }
    std::array<std::uint8_t, 32> key{};
    if (!LoadOrCreateKey(keyFile, key, error)) return false;
    // SQLite gives its WAL and SHM files the mode of the store's file.
    if (const int fd = ::open(storeFile.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600); fd >= 0)
        ::close(fd);
    for (const char* suffix : {"", "-wal", "-shm"}) KeepPrivate(storeFile.string() + suffix, 0600);
    auto store = SqliteAccountStore::Open(storeFile.string());
    if (!store) {
        error = "cannot open the store in " + m_settings.DataDir.string();
        return false;
    }
    // Rooms and matches live in memory: a stake still held belongs to a match a stop cut off, and
    // goes back to its account before anyone can connect.
    const auto returned = store->ReturnHeldStakes();
    if (!returned) {
        error = "cannot return the stakes held in " + m_settings.DataDir.string();
        return false;
    }
    m_returnedStakes = *returned;
    store->SetBusyTimeout(SqliteAccountStore::ServingBusyTimeoutMs);
    base::Logger(CORE)->info("start: returned {} held stakes ({} coins)", returned->count, returned->coins);
    if (const auto bad = CheckMatchSettings(m_settings)) {
        error = *bad;
        return false;
    }
    if (const auto bad = CheckMoneySettings(m_settings)) {
        error = *bad;
        return false;
    }
    if (const auto warning = BuddyListWarning(m_settings)) base::Logger(CORE)->warn("{}", *warning);
    std::string tableError;
    auto bets = match::BetTable::Load(m_settings.AssetPath() / "Table" / "Table_BetMoney.csv", tableError);
    if (bets.Empty())
        base::Logger(CORE)->error("rooms without stakes, every room request answers 40: {}", tableError);
    tableError.clear();
    auto slots = LoadSpinTable(m_settings.AssetPath() / "Table" / "Table_SpinBoard.csv", tableError);
    if (slots.empty()) base::Logger(CORE)->error("spin wheel off: {}", tableError);
    // 0: every match's dice from a fresh key of full entropy; otherwise repeatable (tests).
    const auto seed = static_cast<std::uint64_t>(m_settings.MatchSeed);
    m_channel = std::make_unique<ChannelServer>(m_settings, std::move(store), key, std::move(slots),
                                                std::move(bets), seed);
    m_channel->Rooms().SetWakeup([this](std::optional<std::int64_t> d) { ScheduleRooms(d); });
    sodium_memzero(key.data(), key.size());
    // HTTP connections are capped too, so that they never take the channel's descriptors.
    const bool httpOn = m_settings.HttpPort >= 0;
    int httpShare = httpOn ? m_settings.HttpMaxConnections : 0;
    if (rlimit files{}; ::getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur != RLIM_INFINITY) {
        httpShare = ShareDescriptors(static_cast<long long>(files.rlim_cur), m_settings.MaxConnections,
                                     m_settings.HttpMaxConnections, httpOn)
                        .http;
        if (httpOn && httpShare < m_settings.HttpMaxConnections)
            base::Logger(CORE)->warn(
                "{} descriptors allow {} HTTP connections: Limits.HttpMaxConnections ({}) is "
                "capped there",
                files.rlim_cur, httpShare, m_settings.HttpMaxConnections);
    }
    m_listener = std::make_unique<ChannelListener>(m_io, m_channel->Core());
    m_listener->LeaveDescriptors(httpShare);
    if (!m_listener->Start(m_settings.BindAddress, static_cast<std::uint16_t>(m_settings.ChannelPort), error))
        return false;
    if (httpOn) {
        m_http = std::make_unique<HttpService>(m_io, m_settings, m_listener->Port());
        m_http->CapConnections(httpShare);
        if (!m_http->Start(m_settings.BindAddress, m_settings.HttpPort, error)) return false;
    }
    return true;
}

int DorvaniServer::Audit(const std::filesystem::path& dataDir, std::ostream& out) {
    const auto file = dataDir / "dorvani.sqlite";
    std::error_code ec;
    // Checked before Open, so a mistyped folder is reported as having no store and its path never
    // reaches SQLite.
    if (!std::filesystem::is_regular_file(file, ec)) {
        out << "audit: no store at " << file.string() << "\n";
        return 2;
    }
    auto store = SqliteAccountStore::Open(file.string());
    if (!store) {
        out << "audit: cannot open " << file.string() << "\n";
        return 2;
    }
    const MoneyAudit a = store->AuditMoney();
    out << "audit of " << file.string() << ": " << a.accounts << " accounts, " << a.rows << " log rows\n";
    out << "audit: accounts hold " << a.coins << " coins and " << a.crystals << " crystals\n";
    out << "audit: stakes held " << a.stakesHeld << ", settled by results " << a.stakesSettled
        << ", returned at start " << a.stakesReturned << "\n";
    for (const auto& p : a.problems) out << "audit: " << p << "\n";
    // The count can exceed the listed texts: 120 problems with 50 listed end in "... and 70 more".
    if (a.problemCount > static_cast<std::int64_t>(a.problems.size()))
        out << "audit: ... and " << a.problemCount - static_cast<std::int64_t>(a.problems.size())
            << " more\n";
    if (a.Ok()) {
        out << "audit: PASS\n";
        return 0;
    }
    out << "audit: FAIL (" << a.problemCount << " problems)\n";
    return 1;
}

// Keeps one timer for all rooms. m_roomDeadline mirrors what the timer is armed for, so a repeated
// request leaves the pending wait alone, and an empty deadline cancels it.
void DorvaniServer::ScheduleRooms(std::optional<std::int64_t> deadlineMs) {
    if (deadlineMs == m_roomDeadline) return;
    m_roomDeadline = deadlineMs;
    if (!deadlineMs) {
        m_roomTimer.cancel();
        return;
    }
    // The deadline is in milliseconds on the steady clock's own scale, not wall time. Setting a
    // new expiry cancels the earlier wait, whose handler then gets an error code and returns.
    m_roomTimer.expires_at(asio::steady_timer::time_point(std::chrono::milliseconds(*deadlineMs)));
    m_roomTimer.async_wait([this](const asio::error_code& ec) {
        if (ec) return;
        // Cleared before Tick, so that a deadline asked for during it arms the timer again even if
        // it equals the old one.
        m_roomDeadline.reset();
        m_channel->Rooms().Tick(RoomModule::SteadyMs());
    });
}

std::string DorvaniServer::ListenLine() const {
    std::string line =
        "dorvani-server listening on " + m_settings.BindAddress + ":" + std::to_string(ChannelPort());
    if (m_http)
        line += " (channel), http://" + m_settings.BindAddress + ":" + std::to_string(HttpPort()) +
                " (status, /api/lb)";
    line += "; data in " + m_settings.DataDir.string();
    return line;
}

void DorvaniServer::StopOnSignals() {
    if (m_signals) return;
    // SIGHUP too: a closed terminal or a service manager's hang-up gets the clean stop.
    m_signals = std::make_unique<asio::signal_set>(m_io, SIGINT, SIGTERM, SIGHUP);
    m_signals->async_wait([this](const asio::error_code& ec, int sig) {
        if (ec) return;
        base::Logger(CORE)->info("signal {}: stopping", sig);
        Stop();
    });
}

void DorvaniServer::Run(bool stopOnSignals) {
    if (stopOnSignals) StopOnSignals();
    // Without the guard, run() would return as soon as no operation was pending; with it, the loop
    // lasts until Stop ends it.
    auto guard = asio::make_work_guard(m_io);
    m_io.run();
}

// Posting puts the work on the loop's thread, where the listener and the timer are used, so other
// threads may call this. A Stop made before Run stays queued and ends the loop once it starts.
void DorvaniServer::Stop() {
    asio::post(m_io, [this] {
        if (m_listener) m_listener->Stop();
        if (m_http) m_http->Stop();
        m_roomTimer.cancel();
        m_io.stop();
    });
}

}  // namespace server
