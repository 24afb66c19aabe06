#pragma once
// One SQLite file of key/value rows, the ground both preference stores stand on. Every Put and
// Delete is one committed transaction (WAL journal, full sync), so a crash keeps either the old
// or the new value; a lock held by another run is waited for briefly. Only a file proven damaged
// (it opens, but its header or its check fails) is moved aside to "<file>.corrupt-<timestamp>",
// with a logged error, and a fresh file started. A file that cannot be used for any other reason
// (permissions, owner, I/O) is left untouched: the rows live in memory for this run, and every
// write answers false so the caller knows it did not reach disk.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace rt {

class SqliteStore {
public:
    enum class Column { Text, Blob };  // how keys and values are kept: readable text or raw bytes

    SqliteStore(std::filesystem::path file, Column column);
    ~SqliteStore();
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    std::optional<std::string> Get(std::string_view key);
    bool Contains(std::string_view key);
    bool Put(std::string_view key, std::string_view value);
    bool Delete(std::string_view key);
    std::vector<std::pair<std::string, std::string>> All();

    // Moves one row into the table "prefs_aside" of the same file, where it is kept.
    bool MoveRowAside(std::string_view key);
    // Moves the file aside (logging why) and starts a fresh, empty store.
    void MoveAsideAndRestart(std::string_view reason);

    const std::filesystem::path& File() const { return m_file; }
    bool OnDisk() const { return m_onDisk; }
    // The last place a damaged file was moved to; empty when none was.
    const std::filesystem::path& MovedAsideTo() const { return m_movedAsideTo; }

    // Where a damaged `file` goes: "<file>.corrupt-<UTC timestamp>", made unique.
    static std::filesystem::path AsideName(const std::filesystem::path& file);
    // Renames `file` (and its write-ahead log) aside; the new path, or empty when it failed.
    static std::filesystem::path MoveAside(const std::filesystem::path& file);

private:
    static constexpr int BusyTimeoutMs = 2000;
    enum class OpenResult { Ok, BadFile, Unusable };
    OpenResult TryOpen(const std::string& target);
    void Open();
    void Close();
    // After a failed statement: a damaged file is moved aside; true when the store was restarted.
    bool HandleError(int rc, std::string_view what);
    // A finished write: true when it is on disk, else logged and false.
    bool KeptOnDisk(std::string_view what) const;
    void Bind(sqlite3_stmt* statement, int index, std::string_view data);
    std::string ColumnText(sqlite3_stmt* statement, int column);

    std::filesystem::path m_file;
    Column m_column;
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_get = nullptr;
    sqlite3_stmt* m_put = nullptr;
    sqlite3_stmt* m_delete = nullptr;
    sqlite3_stmt* m_all = nullptr;
    bool m_onDisk = false;
    std::filesystem::path m_movedAsideTo;
};

}  // namespace rt
