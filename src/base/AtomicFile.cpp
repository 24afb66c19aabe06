/*
 * Puts whole files on disk and reads them back with POSIX calls. Write and Create share
 * WriteTemporary, which hands over a path only once the content is written, fsynced and closed.
 * They differ in the last step, rename against link, and on success both sync the folder that
 * holds the new name. Temporary names are the target name, ".tmp-" and 12 hex digits;
 * RemoveStaleTemporaries knows leftovers by that pattern alone, so the two must change together.
 */
#include "base/AtomicFile.h"

#include <cerrno>
#include <cstring>
#include <random>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/Log.h"

namespace base {
namespace {

// Takes the engine's value four bits at a time from the low end, so a value ending in 0x1f gives a
// suffix starting "f1". The engine is thread_local, so threads need no lock to share this
// function.
std::string RandomSuffix() {
    static thread_local std::mt19937_64 engine{std::random_device{}()};
    static constexpr char digits[] = "0123456789abcdef";
    std::string suffix;
    std::uint64_t value = engine();
    for (int i = 0; i < 12; ++i, value >>= 4) suffix += digits[value & 15];
    return suffix;
}

bool WriteAll(int fd, std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        // write may accept fewer bytes than asked, so each pass offers the rest from `done` on. An
        // interrupted call is repeated with the same range.
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += std::size_t(n);
    }
    return true;
}

}  // namespace

std::optional<std::filesystem::path> AtomicFile::WriteTemporary(const std::filesystem::path& file,
                                                                std::span<const std::uint8_t> bytes,
                                                                mode_t mode) {
    for (int attempt = 0; attempt < 8; ++attempt) {
        std::filesystem::path temp = file;
        temp += ".tmp-" + RandomSuffix();
        // O_EXCL makes the call fail when the name is taken, so the bytes never land in a file
        // that another writer made. That case alone is tried again with a new suffix, up to 8
        // times; other errors end the attempt at once.
        int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            Logger(Channels::RUNTIME)->error("Cannot create {}: {}", temp.string(), std::strerror(errno));
            return std::nullopt;
        }
        bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
        // Kept before close, which may change errno, so that the log can name the error of a
        // failed write or fsync.
        int savedErrno = errno;
        // close stands first in the condition on purpose: with `ok` in front, a failed write would
        // skip the call and leak the descriptor.
        ok = (::close(fd) == 0) && ok;
        if (!ok) {
            Logger(Channels::RUNTIME)->error("Cannot write {}: {}", temp.string(), std::strerror(savedErrno));
            ::unlink(temp.c_str());
            return std::nullopt;
        }
        return temp;
    }
    Logger(Channels::RUNTIME)->error("Cannot create a temporary file beside {}", file.string());
    return std::nullopt;
}

// A rename or link changes the folder, not the file, so the folder needs its own fsync for the new
// name to survive a crash. Errors here are not reported: the file already has its name. An empty
// folder, the parent of a bare file name, means the current one.
void AtomicFile::SyncFolder(const std::filesystem::path& folder) {
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

bool AtomicFile::Write(const std::filesystem::path& file, std::span<const std::uint8_t> bytes, mode_t mode) {
    auto temp = WriteTemporary(file, bytes, mode);
    if (!temp) return false;
    if (::rename(temp->c_str(), file.c_str()) != 0) {
        Logger(Channels::RUNTIME)->error("Cannot replace {}: {}", file.string(), std::strerror(errno));
        ::unlink(temp->c_str());
        return false;
    }
    SyncFolder(file.parent_path());
    return true;
}

AtomicFile::CreateResult AtomicFile::Create(const std::filesystem::path& file,
                                            std::span<const std::uint8_t> bytes, mode_t mode) {
    auto temp = WriteTemporary(file, bytes, mode);
    if (!temp) return CreateResult::Failed;
    // link() fails when the name exists, where rename() would silently replace it.
    int rc = ::link(temp->c_str(), file.c_str());
    // The unlink that follows may change errno, and the value left by link decides between
    // AlreadyExists and Failed.
    int savedErrno = errno;
    ::unlink(temp->c_str());
    if (rc != 0) {
        if (savedErrno == EEXIST) return CreateResult::AlreadyExists;
        Logger(Channels::RUNTIME)->error("Cannot create {}: {}", file.string(), std::strerror(savedErrno));
        return CreateResult::Failed;
    }
    SyncFolder(file.parent_path());
    return CreateResult::Created;
}

std::optional<std::vector<std::uint8_t>> AtomicFile::Read(const std::filesystem::path& file,
                                                          std::size_t maxBytes, ReadFailure* why) {
    auto fail = [why](ReadFailure failure) {
        if (why) *why = failure;
        return std::nullopt;
    };
    if (why) *why = ReadFailure::None;
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return fail(errno == ENOENT ? ReadFailure::Missing : ReadFailure::Unreadable);
    struct stat info {};
    // The check runs on the open descriptor, so it concerns the very file that is read below. A
    // folder can be opened read-only too and is turned away here.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return fail(ReadFailure::Unreadable);
    }
    if (std::size_t(info.st_size) > maxBytes) {
        ::close(fd);
        return fail(ReadFailure::TooLarge);
    }
    std::vector<std::uint8_t> bytes;
    std::uint8_t buffer[8192];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            return fail(ReadFailure::Unreadable);
        }
        // The size is checked again because the file can grow after fstat. With maxBytes 10000, a
        // first block of 8192 fits, and 1809 more make 10001 and give TooLarge. The check comes
        // before the insert, so `bytes` never exceeds the limit.
        if (bytes.size() + std::size_t(n) > maxBytes) {
            ::close(fd);
            return fail(ReadFailure::TooLarge);
        }
        if (n == 0) break;
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    ::close(fd);
    return bytes;
}

int AtomicFile::RemoveStaleTemporaries(const std::filesystem::path& file) {
    const std::string prefix = file.filename().string() + ".tmp-";
    std::error_code ec;
    std::filesystem::directory_iterator entries(file.parent_path().empty() ? "." : file.parent_path(), ec);
    if (ec) return 0;
    int removed = 0;
    for (const auto& entry : entries) {
        std::string name = entry.path().filename().string();
        // 12 is the length of RandomSuffix's result. The test is on the name only and cannot tell
        // a leftover from a copy still being written, so call this while no write to the same file
        // is under way.
        if (name.size() != prefix.size() + 12 || name.compare(0, prefix.size(), prefix) != 0) continue;
        if (name.find_first_not_of("0123456789abcdef", prefix.size()) != std::string::npos) continue;
        if (::unlink(entry.path().c_str()) == 0) {
            ++removed;
            Logger(Channels::RUNTIME)
                ->warn("Removed {}, left by a write that did not finish", entry.path().string());
        }
    }
    return removed;
}

}  // namespace base
