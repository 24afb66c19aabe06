#include "server/StoreBackup.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace server {
namespace {

// The key travels inside the backup in a table of its own, removed again on restore, so that one
// file holds everything a server needs.
constexpr const char* KeyTable = "backup_identity_key";
constexpr std::size_t KeyBytes = 32;

struct CloseDb {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Db = std::unique_ptr<sqlite3, CloseDb>;

Db Open(const std::filesystem::path& file, int flags, std::string& error) {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(file.c_str(), &raw, flags, nullptr);
    Db db(raw);
    if (rc != SQLITE_OK) {
        error = raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc);
        return nullptr;
    }
    sqlite3_busy_timeout(raw, 5000);
    return db;
}

bool Exec(sqlite3* db, const std::string& sql, std::string& error) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) == SQLITE_OK) return true;
    error = message ? message : sqlite3_errmsg(db);
    sqlite3_free(message);
    return false;
}

// Copies every page of `from` into `to` in one step: one read transaction, so one snapshot.
bool CopyPages(sqlite3* from, sqlite3* to, std::string& error) {
    sqlite3_backup* b = sqlite3_backup_init(to, "main", from, "main");
    if (!b) {
        error = sqlite3_errmsg(to);
        return false;
    }
    int rc = SQLITE_OK;
    do {
        rc = sqlite3_backup_step(b, -1);
        // A writer holding the file for a moment: wait a little and go on.
        if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) sqlite3_sleep(20);
    } while (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED);
    sqlite3_backup_finish(b);
    if (rc != SQLITE_DONE) {
        error = sqlite3_errstr(rc);
        return false;
    }
    return true;
}

long long Count(sqlite3* db, const char* sql) {
    sqlite3_stmt* st = nullptr;
    long long n = -1;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        n = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    return n;
}

bool ReadFileBytes(const std::filesystem::path& file, std::vector<unsigned char>& bytes) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    std::array<unsigned char, KeyBytes + 1> buf{};
    const auto n = ::read(fd, buf.data(), buf.size());
    ::close(fd);
    if (n < 0) return false;
    bytes.assign(buf.begin(), buf.begin() + n);
    return true;
}

// Writes a private file beside its final name, then moves it into place.
bool WritePrivate(const std::filesystem::path& file, const unsigned char* data, std::size_t size,
                  std::string& error) {
    const auto tmp = file.string() + ".tmp";
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = tmp + ": " + std::strerror(errno);
        return false;
    }
    const bool ok = ::write(fd, data, size) == static_cast<ssize_t>(size) && ::fsync(fd) == 0;
    ::close(fd);
    if (!ok || ::rename(tmp.c_str(), file.c_str()) != 0) {
        error = file.string() + ": " + std::strerror(errno);
        ::unlink(tmp.c_str());
        return false;
    }
    return true;
}

}  // namespace

int StoreBackup::Backup(const std::filesystem::path& dataDir, const std::filesystem::path& file,
                        std::ostream& out) {
    const auto store = dataDir / "dorvani.sqlite";
    std::error_code ec;
    if (!std::filesystem::exists(store, ec)) {
        out << "backup: no store in " << dataDir.string() << "\n";
        return 2;
    }
    std::vector<unsigned char> key;
    if (!ReadFileBytes(dataDir / "identity.key", key) || key.size() != KeyBytes) {
        out << "backup: the identity key " << (dataDir / "identity.key").string()
            << " is missing or damaged; a backup without it cannot find any account again\n";
        return 1;
    }
    std::string error;
    Db live = Open(store, SQLITE_OPEN_READONLY, error);
    const auto tmp = std::filesystem::path(file.string() + ".tmp");
    std::filesystem::remove(tmp, ec);
    // The copy holds every account: only its owner may read it.
    const mode_t old = ::umask(0077);
    Db copy = live ? Open(tmp, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, error) : nullptr;
    ::umask(old);
    bool ok = live && copy && CopyPages(live.get(), copy.get(), error);
    // One self-contained file, whatever journal the live store keeps.
    ok = ok && Exec(copy.get(), "PRAGMA journal_mode=DELETE", error) &&
         Exec(copy.get(), std::string("CREATE TABLE ") + KeyTable + "(key BLOB NOT NULL)", error);
    if (ok) {
        sqlite3_stmt* st = nullptr;
        ok = sqlite3_prepare_v2(copy.get(), (std::string("INSERT INTO ") + KeyTable + " VALUES (?)").c_str(),
                                -1, &st, nullptr) == SQLITE_OK &&
             sqlite3_bind_blob(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT) ==
                 SQLITE_OK &&
             sqlite3_step(st) == SQLITE_DONE;
        if (!ok) error = sqlite3_errmsg(copy.get());
        sqlite3_finalize(st);
    }
    const long long accounts = ok ? Count(copy.get(), "SELECT COUNT(*) FROM accounts") : -1;
    copy.reset();
    live.reset();
    if (ok && ::chmod(tmp.c_str(), 0600) != 0) {
        error = std::strerror(errno);
        ok = false;
    }
    if (ok) std::filesystem::rename(tmp, file, ec);
    if (!ok || ec) {
        std::filesystem::remove(tmp, ec);
        out << "backup: " << file.string()
            << " could not be written: " << (error.empty() ? ec.message() : error) << "\n";
        return 1;
    }
    out << "backup: " << file.string() << " holds " << accounts << " accounts and the identity key\n";
    return 0;
}

int StoreBackup::Restore(const std::filesystem::path& dataDir, const std::filesystem::path& file,
                         std::ostream& out) {
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    ::chmod(dataDir.c_str(), 0700);
    // The server's own lock: held for the whole restore, so no server starts on a half-written folder.
    const auto lockFile = dataDir / "dorvani.lock";
    const int lock = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lock < 0 || ::flock(lock, LOCK_EX | LOCK_NB) != 0) {
        if (lock >= 0) ::close(lock);
        out << "restore: a dorvani-server is running on " << dataDir.string() << "; stop it first\n";
        return 3;
    }
    struct Unlock {
        int fd;
        ~Unlock() { ::close(fd); }
    } unlock{lock};

    const auto store = dataDir / "dorvani.sqlite";
    if (std::filesystem::exists(store, ec) || std::filesystem::exists(dataDir / "identity.key", ec)) {
        out << "restore: " << dataDir.string()
            << " already holds a store; restore into an empty data folder (or move that one away first)\n";
        return 3;
    }
    std::string error;
    Db backup = Open(file, SQLITE_OPEN_READONLY, error);
    std::vector<unsigned char> key;
    if (backup) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(backup.get(), (std::string("SELECT key FROM ") + KeyTable).c_str(), -1, &st,
                               nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW) {
            const auto* bytes = static_cast<const unsigned char*>(sqlite3_column_blob(st, 0));
            key.assign(bytes, bytes + sqlite3_column_bytes(st, 0));
        }
        sqlite3_finalize(st);
    }
    if (!backup || key.size() != KeyBytes) {
        out << "restore: " << file.string() << " is not a dorvani-server backup"
            << (error.empty() ? "" : ": " + error) << "\n";
        return 1;
    }
    const auto tmp = std::filesystem::path(store.string() + ".restore");
    std::filesystem::remove(tmp, ec);
    const mode_t old = ::umask(0077);
    Db copy = Open(tmp, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, error);
    ::umask(old);
    bool ok = copy && CopyPages(backup.get(), copy.get(), error) &&
              Exec(copy.get(), std::string("DROP TABLE ") + KeyTable, error) &&
              Exec(copy.get(), "PRAGMA journal_mode=WAL", error);
    if (ok) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(copy.get(), "PRAGMA integrity_check", -1, &st, nullptr);
        const bool sound = st && sqlite3_step(st) == SQLITE_ROW &&
                           std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) == "ok";
        sqlite3_finalize(st);
        if (!sound) {
            error = "the copy fails SQLite's integrity check";
            ok = false;
        }
    }
    const long long accounts = ok ? Count(copy.get(), "SELECT COUNT(*) FROM accounts") : -1;
    copy.reset();
    // The key first: a store without its key would be refused at start, a key alone is harmless.
    ok = ok && WritePrivate(dataDir / "identity.key", key.data(), key.size(), error);
    if (ok) std::filesystem::rename(tmp, store, ec);
    if (!ok || ec) {
        std::filesystem::remove(tmp, ec);
        std::filesystem::remove(std::filesystem::path(tmp.string() + "-wal"), ec);
        std::filesystem::remove(std::filesystem::path(tmp.string() + "-shm"), ec);
        std::filesystem::remove(dataDir / "identity.key", ec);
        out << "restore: " << dataDir.string()
            << " could not be written: " << (error.empty() ? ec.message() : error) << "\n";
        return 1;
    }
    out << "restore: " << accounts << " accounts and the identity key are in " << dataDir.string()
        << "; check them with --audit\n";
    return 0;
}

}  // namespace server
