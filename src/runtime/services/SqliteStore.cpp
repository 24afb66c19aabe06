#include "runtime/services/SqliteStore.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>

#include <sqlite3.h>

#include "base/Log.h"
#include "runtime/services/DataDirectory.h"

namespace rt {
namespace {

// Only these prove the file itself damaged. Anything else (no permission, read-only, a lock held
// by another run, a full disk, an I/O error) says nothing about the values in it: they stay.
bool IsDamage(int rc) {
    // Extended codes carry the primary code in their low byte: SQLITE_CORRUPT_VTAB is 267, and 267
    // & 0xFF gives 11, SQLITE_CORRUPT.
    int primary = rc & 0xFF;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// One statement (or a pragma) whose single text answer is returned.
std::optional<std::string> ExecText(sqlite3* db, const char* sql, int& rc) {
    sqlite3_stmt* statement = nullptr;
    rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (rc != SQLITE_OK) return std::nullopt;
    std::optional<std::string> answer;
    rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(statement, 0);
        answer = text ? std::string(reinterpret_cast<const char*>(text)) : std::string();
        // Running to the end lets the statement complete, and an error on a later row still counts
        // as failure. The first answer was copied above because the next step invalidates its
        // pointer.
        while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        }
    }
    if (rc == SQLITE_DONE) rc = SQLITE_OK;
    sqlite3_finalize(statement);
    if (rc != SQLITE_OK) return std::nullopt;
    // A statement without rows, such as CREATE TABLE, gives an empty string, so nullopt means
    // failure alone.
    return answer.value_or(std::string());
}

}  // namespace

SqliteStore::SqliteStore(std::filesystem::path file, Column column)
    : m_file(std::move(file)), m_column(column) {
    Open();
}

SqliteStore::~SqliteStore() {
    Close();
}

// Statements are finalized before their connection is closed. Everything is then nulled, so a
// second Close, as when the destructor follows a failed open, does nothing.
void SqliteStore::Close() {
    for (sqlite3_stmt** statement : {&m_get, &m_put, &m_delete, &m_all}) {
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
    if (m_db) sqlite3_close_v2(m_db);
    m_db = nullptr;
    m_onDisk = false;
}

SqliteStore::OpenResult SqliteStore::TryOpen(const std::string& target) {
    auto log = base::Logger(base::Channels::RUNTIME);
    int rc = sqlite3_open_v2(target.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // The message is read before Close, which gives up the connection holding it. Since rc is
    // captured by reference, the code of the step that just failed decides between BadFile and
    // Unusable.
    auto fail = [&](std::string_view step) {
        log->error("Preference store {}: {} failed: {}", m_file.string(), step,
                   m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(rc));
        Close();
        return IsDamage(rc) ? OpenResult::BadFile : OpenResult::Unusable;
    };
    if (rc != SQLITE_OK) return fail("open");
    sqlite3_extended_result_codes(m_db, 1);
    sqlite3_busy_timeout(m_db, BusyTimeoutMs);
    auto mode = ExecText(m_db, "PRAGMA journal_mode=WAL", rc);
    if (!mode) return fail("journal mode");
    if (!ExecText(m_db, "PRAGMA synchronous=FULL", rc)) return fail("synchronous mode");
    auto check = ExecText(m_db, "PRAGMA quick_check", rc);
    if (!check) return fail("check");
    // The check reports damage as rows of text while its result code stays OK, so the text itself
    // has to be compared.
    if (*check != "ok") {
        log->error("Preference store {}: check failed: {}", m_file.string(), *check);
        Close();
        return OpenResult::BadFile;
    }
    const char* schema =
        m_column == Column::Text
            ? "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL)"
            : "CREATE TABLE IF NOT EXISTS prefs(key BLOB PRIMARY KEY NOT NULL, value BLOB NOT NULL)";
    if (!ExecText(m_db, schema, rc)) return fail("schema");
    struct {
        sqlite3_stmt** statement;
        const char* sql;
    } statements[] = {
        {&m_get, "SELECT value FROM prefs WHERE key = ?1"},
        {&m_put,
         "INSERT INTO prefs(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = "
         "excluded.value"},
        {&m_delete, "DELETE FROM prefs WHERE key = ?1"},
        {&m_all, "SELECT key, value FROM prefs"},
    };
    // The table must exist by now, as a statement naming a missing table cannot be prepared. Each
    // result goes straight into its member, so when a later one fails Close finalizes the earlier
    // ones.
    for (auto& s : statements) {
        rc = sqlite3_prepare_v3(m_db, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.statement, nullptr);
        if (rc != SQLITE_OK) return fail("prepare");
    }
    return OpenResult::Ok;
}

void SqliteStore::Open() {
    auto log = base::Logger(base::Channels::RUNTIME);
    // A memory store asked for by name leaves m_onDisk false; KeptOnDisk knows the name and still
    // counts its writes as kept.
    if (m_file == ":memory:") {
        if (TryOpen(":memory:") != OpenResult::Ok) log->critical("Preference store: no memory store either");
        return;
    }
    // A bare file name has an empty parent path, which stands for the current folder.
    MakePrivateDirectories(m_file.parent_path().empty() ? "." : m_file.parent_path());
    OpenResult result = TryOpen(m_file.string());
    if (result == OpenResult::BadFile) {
        std::error_code ec;
        if (std::filesystem::exists(m_file, ec)) {
            m_movedAsideTo = MoveAside(m_file);
            if (!m_movedAsideTo.empty()) {
                log->error("Preference store {} was unreadable; moved it to {} and started a new one",
                           m_file.string(), m_movedAsideTo.string());
            }
        }
        // A second try makes sense only once the damaged file is out of the way. If the rename
        // failed, the same file would be opened again.
        if (!m_movedAsideTo.empty() || !std::filesystem::exists(m_file, ec))
            result = TryOpen(m_file.string());
    }
    if (result == OpenResult::Ok) {
        // The one place that sets this true, so a memory database cannot pass for the file.
        m_onDisk = true;
        return;
    }
    log->error(
        "Preference store {} cannot be used; what is on disk is left untouched, and changes are kept "
        "in memory for this run only",
        m_file.string());
    if (TryOpen(":memory:") != OpenResult::Ok) log->critical("Preference store: no memory store either");
}

void SqliteStore::MoveAsideAndRestart(std::string_view reason) {
    auto log = base::Logger(base::Channels::RUNTIME);
    // Saved first because Close clears m_onDisk.
    bool wasOnDisk = m_onDisk;
    Close();
    // A memory store has no file of its own to move. If it stands in for an unusable file, that
    // file must stay untouched.
    if (!wasOnDisk) {
        log->error("Preference store {} (in memory): {}; starting again empty", m_file.string(), reason);
        TryOpen(":memory:");
        return;
    }
    // The connection is already closed here, so it no longer holds the file being renamed.
    m_movedAsideTo = MoveAside(m_file);
    if (m_movedAsideTo.empty()) {
        log->error(
            "Preference store {}: {}; it could not be moved aside, values are kept in memory for this run",
            m_file.string(), reason);
        TryOpen(":memory:");
        return;
    }
    log->error("Preference store {}: {}; moved it to {} and started a new one", m_file.string(), reason,
               m_movedAsideTo.string());
    Open();
}

std::filesystem::path SqliteStore::AsideName(const std::filesystem::path& file) {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
    std::filesystem::path aside = file;
    aside += std::string(".corrupt-") + stamp;
    std::error_code ec;
    // The stamp counts whole seconds, so a second move within one second finds its name taken and
    // gets "-1", the next "-2". An error from exists reads as false and ends the search.
    for (int n = 1; std::filesystem::exists(aside, ec); ++n) {
        aside = file;
        aside += std::string(".corrupt-") + stamp + "-" + std::to_string(n);
    }
    return aside;
}

std::filesystem::path SqliteStore::MoveAside(const std::filesystem::path& file) {
    std::filesystem::path aside = AsideName(file);
    std::error_code moved;
    std::filesystem::rename(file, aside, moved);
    if (moved) {
        base::Logger(base::Channels::RUNTIME)
            ->error("Cannot move {} aside: {}", file.string(), moved.message());
        return {};
    }
    // The log belongs to the damaged file: keep the pair together under the new name.
    for (const char* suffix : {"-wal", "-shm"}) {
        std::filesystem::path from = file, to = aside;
        from += suffix;
        to += suffix;
        std::error_code ec;
        if (std::filesystem::exists(from, ec)) std::filesystem::rename(from, to, ec);
    }
    return aside;
}

bool SqliteStore::KeptOnDisk(std::string_view what) const {
    // Memory counts as kept when the caller asked for it, but not when it is a fallback.
    if (m_onDisk || m_file == ":memory:") return true;
    base::Logger(base::Channels::RUNTIME)
        ->error("Preference store {}: {} kept in memory only; the file cannot be used", m_file.string(),
                what);
    return false;
}

bool SqliteStore::MoveRowAside(std::string_view key) {
    if (!m_db) return false;
    int rc = SQLITE_OK;
    const char* schema =
        m_column == Column::Text
            ? "CREATE TABLE IF NOT EXISTS prefs_aside(key TEXT NOT NULL, value TEXT NOT NULL, "
              "moved TEXT NOT NULL)"
            : "CREATE TABLE IF NOT EXISTS prefs_aside(key BLOB NOT NULL, value BLOB NOT NULL, "
              "moved TEXT NOT NULL)";
    // The answer is false even if HandleError restarted the store: the fresh one is empty, so
    // there is no row left to move.
    if (!ExecText(m_db, schema, rc)) return HandleError(rc, "set a row aside"), false;
    // Takes the write lock at once, so any wait for another run happens before the copy. Copy and
    // delete then take effect together or not at all.
    if (!ExecText(m_db, "BEGIN IMMEDIATE", rc)) return HandleError(rc, "set a row aside"), false;
    bool ok = true;
    // The copy must come first, as the delete leaves nothing to select. For a missing key both
    // statements touch no row and still end in SQLITE_DONE, so the move reports success.
    for (const char* sql :
         {"INSERT INTO prefs_aside(key, value, moved) SELECT key, value, datetime('now') FROM "
          "prefs WHERE key = ?1",
          "DELETE FROM prefs WHERE key = ?1"}) {
        sqlite3_stmt* statement = nullptr;
        rc = sqlite3_prepare_v2(m_db, sql, -1, &statement, nullptr);
        if (rc == SQLITE_OK) {
            Bind(statement, 1, key);
            rc = sqlite3_step(statement);
        }
        sqlite3_finalize(statement);
        if (rc != SQLITE_DONE) {
            ok = false;
            break;
        }
    }
    // A separate code, so that a rollback does not overwrite the error of the statement that
    // failed.
    int endRc = SQLITE_OK;
    ExecText(m_db, ok ? "COMMIT" : "ROLLBACK", endRc);
    if (!ok || endRc != SQLITE_OK) {
        HandleError(ok ? endRc : rc, "set a row aside");
        return false;
    }
    return KeptOnDisk("setting a row aside");
}

bool SqliteStore::HandleError(int rc, std::string_view what) {
    base::Logger(base::Channels::RUNTIME)
        ->error("Preference store {}: {} failed: {}", m_file.string(), what,
                m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(rc));
    if (!IsDamage(rc)) return false;
    // This finalizes the member statements, so callers reset theirs before coming here and must
    // read the members again afterwards.
    MoveAsideAndRestart("the file is damaged");
    return true;
}

void SqliteStore::Bind(sqlite3_stmt* statement, int index, std::string_view data) {
    if (m_column == Column::Text) {
        // The length is passed, so the view needs no terminator. SQLITE_TRANSIENT makes SQLite
        // copy the bytes, so they need not outlive the call.
        sqlite3_bind_text64(statement, index, data.data(), data.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    } else {
        // An empty blob is bound as a zero-length blob, not as NULL.
        sqlite3_bind_blob64(statement, index, data.empty() ? "" : data.data(), data.size(), SQLITE_TRANSIENT);
    }
}

std::string SqliteStore::ColumnText(sqlite3_stmt* statement, int column) {
    const void* data = sqlite3_column_blob(statement, column);
    // The size keeps zero bytes inside a value. A zero-length blob comes back as a null pointer
    // and becomes an empty string.
    int size = sqlite3_column_bytes(statement, column);
    return data ? std::string(static_cast<const char*>(data), std::size_t(size)) : std::string();
}

std::optional<std::string> SqliteStore::Get(std::string_view key) {
    // The second attempt runs only after a restart, when m_get belongs to the new database.
    // Without any database m_get is null and the key reads as absent.
    for (int attempt = 0; attempt < 2 && m_get; ++attempt) {
        Bind(m_get, 1, key);
        int rc = sqlite3_step(m_get);
        std::optional<std::string> value;
        if (rc == SQLITE_ROW) value = ColumnText(m_get, 0);
        // Resetting ends the read and readies the statement for its next use. The value and rc
        // were taken before, since the reset invalidates the column data.
        sqlite3_reset(m_get);
        sqlite3_clear_bindings(m_get);
        if (rc == SQLITE_ROW || rc == SQLITE_DONE) return value;
        if (!HandleError(rc, "read")) return std::nullopt;
    }
    return std::nullopt;
}

bool SqliteStore::Contains(std::string_view key) {
    return Get(key).has_value();
}

bool SqliteStore::Put(std::string_view key, std::string_view value) {
    // If the first attempt uncovers damage, the second writes the same value into the fresh store,
    // so this write is not lost with the old file.
    for (int attempt = 0; attempt < 2 && m_put; ++attempt) {
        Bind(m_put, 1, key);
        Bind(m_put, 2, value);
        int rc = sqlite3_step(m_put);
        sqlite3_reset(m_put);
        sqlite3_clear_bindings(m_put);
        // Outside an explicit transaction SQLite commits by itself, so SQLITE_DONE means the row
        // is already committed.
        if (rc == SQLITE_DONE) return KeptOnDisk("write");
        if (!HandleError(rc, "write")) return false;
    }
    return false;
}

bool SqliteStore::Delete(std::string_view key) {
    for (int attempt = 0; attempt < 2 && m_delete; ++attempt) {
        Bind(m_delete, 1, key);
        int rc = sqlite3_step(m_delete);
        sqlite3_reset(m_delete);
        sqlite3_clear_bindings(m_delete);
        // Deleting a key that is not there also ends in SQLITE_DONE and counts as success.
        if (rc == SQLITE_DONE) return KeptOnDisk("delete");
        if (!HandleError(rc, "delete")) return false;
    }
    return false;
}

std::vector<std::pair<std::string, std::string>> SqliteStore::All() {
    std::vector<std::pair<std::string, std::string>> rows;
    if (!m_all) return rows;
    int rc;
    while ((rc = sqlite3_step(m_all)) == SQLITE_ROW)
        rows.emplace_back(ColumnText(m_all, 0), ColumnText(m_all, 1));
    sqlite3_reset(m_all);
    // Rows read before an error are dropped, so a partial list cannot pass for the whole. An empty
    // result can therefore mean no rows, no database or a failed read.
    if (rc != SQLITE_DONE) {
        HandleError(rc, "read all");
        return {};
    }
    return rows;
}

}  // namespace rt
