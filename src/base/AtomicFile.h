#pragma once
// Whole-file writes that a crash can never leave half done: the bytes go to a temporary file in
// the same folder, which is flushed to disk and then renamed over (or linked to) the real name.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <sys/types.h>

namespace base {

class AtomicFile {
public:
    enum class CreateResult { Created, AlreadyExists, Failed };
    // Why Read gave nothing: only TooLarge says anything about the content itself.
    enum class ReadFailure { None, Missing, Unreadable, TooLarge };

    // Replaces the file's whole content. False, with a logged error, when it could not.
    static bool Write(const std::filesystem::path& file, std::span<const std::uint8_t> bytes,
                      mode_t mode = 0600);
    // Like Write but never replaces a file that is already there (another run may have just
    // made it): the new file appears with its whole content or not at all.
    static CreateResult Create(const std::filesystem::path& file, std::span<const std::uint8_t> bytes,
                               mode_t mode = 0600);
    // The whole file; nullopt when it is missing, unreadable or larger than maxBytes (`why` says which).
    static std::optional<std::vector<std::uint8_t>> Read(const std::filesystem::path& file,
                                                         std::size_t maxBytes = 64u << 20,
                                                         ReadFailure* why = nullptr);
    // Removes the temporary copies a killed write left beside `file`; how many were removed.
    static int RemoveStaleTemporaries(const std::filesystem::path& file);

    static std::span<const std::uint8_t> Bytes(const std::string& text) {
        return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
    }

private:
    // Twelve random hex digits for the name of a temporary file.
    static std::string RandomSuffix();
    // Writes and flushes a new temporary file beside `file`; its path, or nullopt.
    static std::optional<std::filesystem::path> WriteTemporary(const std::filesystem::path& file,
                                                               std::span<const std::uint8_t> bytes,
                                                               mode_t mode);
    static void SyncFolder(const std::filesystem::path& folder);
};

}  // namespace base
