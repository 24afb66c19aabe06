// Atomic files on POSIX: open(2) with O_EXCL, fsync, rename(2) over the name, link(2) for Create.
#include "base/AtomicFile.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/Log.h"

namespace base {
namespace {

bool WriteAll(int fd, std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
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
        int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            Logger(Channels::RUNTIME)->error("Cannot create {}: {}", temp.string(), std::strerror(errno));
            return std::nullopt;
        }
        bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
        int savedErrno = errno;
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

}  // namespace base
