#pragma once
// Backups of a server's data folder: `dorvani-server --backup FILE` copies the live SQLite store
// (SQLite's online backup API: one consistent snapshot while the server keeps writing) together
// with the identity key into one file; `--restore FILE` writes both back into a data folder that
// holds no store yet, and refuses while a server holds that folder.
#include <filesystem>
#include <ostream>

namespace server {

struct StoreBackup {
    // 0 on success; 1 when the copy failed; 2 when there is no store to back up. Writes a summary
    // (or the reason) to `out`.
    static int Backup(const std::filesystem::path& dataDir, const std::filesystem::path& file,
                      std::ostream& out);
    // 0 on success; 1 when the file is not a backup or could not be written; 3 when a server holds
    // the folder or the folder already holds a store.
    static int Restore(const std::filesystem::path& dataDir, const std::filesystem::path& file,
                       std::ostream& out);
};

}  // namespace server
