// Atomic files on Windows: a new temporary file (CREATE_NEW), FlushFileBuffers, then
// MoveFileExW with write-through over the name (replacing it for Write, refusing an existing one
// for Create). Files live in the user's own profile, whose folder permissions already keep other
// users out, so the POSIX mode is not translated.
#include <windows.h>

#include <algorithm>

#include "base/AtomicFile.h"
#include "base/Log.h"

namespace base {
namespace {

std::string LastError() {
    const DWORD code = ::GetLastError();
    char* text = nullptr;
    ::FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
        code, 0, reinterpret_cast<char*>(&text), 0, nullptr);
    std::string message = text ? text : "error " + std::to_string(code);
    ::LocalFree(text);
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == ' '))
        message.pop_back();
    return message;
}

struct Handle {
    HANDLE h = INVALID_HANDLE_VALUE;
    ~Handle() {
        if (h != INVALID_HANDLE_VALUE) ::CloseHandle(h);
    }
};

}  // namespace

std::optional<std::filesystem::path> AtomicFile::WriteTemporary(const std::filesystem::path& file,
                                                                std::span<const std::uint8_t> bytes, mode_t) {
    for (int attempt = 0; attempt < 8; ++attempt) {
        std::filesystem::path temp = file;
        temp += ".tmp-" + RandomSuffix();
        Handle out{::CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                                 nullptr)};
        if (out.h == INVALID_HANDLE_VALUE) {
            if (::GetLastError() == ERROR_FILE_EXISTS) continue;
            Logger(Channels::RUNTIME)->error("Cannot create {}: {}", temp.string(), LastError());
            return std::nullopt;
        }
        bool ok = true;
        std::size_t done = 0;
        while (ok && done < bytes.size()) {
            DWORD wrote = 0;
            const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 30));
            ok = ::WriteFile(out.h, bytes.data() + done, chunk, &wrote, nullptr) != 0;
            done += wrote;
        }
        ok = ok && ::FlushFileBuffers(out.h) != 0;
        if (!ok) {
            Logger(Channels::RUNTIME)->error("Cannot write {}: {}", temp.string(), LastError());
            ::CloseHandle(out.h);
            out.h = INVALID_HANDLE_VALUE;
            ::DeleteFileW(temp.c_str());
            return std::nullopt;
        }
        return temp;
    }
    Logger(Channels::RUNTIME)->error("Cannot create a temporary file beside {}", file.string());
    return std::nullopt;
}

// MOVEFILE_WRITE_THROUGH returns once the move is on the disk, as the folder's fsync does on POSIX.
void AtomicFile::SyncFolder(const std::filesystem::path&) {}

bool AtomicFile::Write(const std::filesystem::path& file, std::span<const std::uint8_t> bytes, mode_t mode) {
    auto temp = WriteTemporary(file, bytes, mode);
    if (!temp) return false;
    if (!::MoveFileExW(temp->c_str(), file.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        Logger(Channels::RUNTIME)->error("Cannot replace {}: {}", file.string(), LastError());
        ::DeleteFileW(temp->c_str());
        return false;
    }
    return true;
}

AtomicFile::CreateResult AtomicFile::Create(const std::filesystem::path& file,
                                            std::span<const std::uint8_t> bytes, mode_t mode) {
    auto temp = WriteTemporary(file, bytes, mode);
    if (!temp) return CreateResult::Failed;
    // Without MOVEFILE_REPLACE_EXISTING the move fails when the name exists.
    if (!::MoveFileExW(temp->c_str(), file.c_str(), MOVEFILE_WRITE_THROUGH)) {
        const DWORD why = ::GetLastError();
        ::DeleteFileW(temp->c_str());
        if (why == ERROR_ALREADY_EXISTS || why == ERROR_FILE_EXISTS) return CreateResult::AlreadyExists;
        ::SetLastError(why);
        Logger(Channels::RUNTIME)->error("Cannot create {}: {}", file.string(), LastError());
        return CreateResult::Failed;
    }
    return CreateResult::Created;
}

std::optional<std::vector<std::uint8_t>> AtomicFile::Read(const std::filesystem::path& file,
                                                          std::size_t maxBytes, ReadFailure* why) {
    auto fail = [why](ReadFailure failure) {
        if (why) *why = failure;
        return std::nullopt;
    };
    if (why) *why = ReadFailure::None;
    Handle in{::CreateFileW(file.c_str(), GENERIC_READ,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr)};
    if (in.h == INVALID_HANDLE_VALUE) {
        const DWORD e = ::GetLastError();
        return fail(e == ERROR_FILE_NOT_FOUND || e == ERROR_PATH_NOT_FOUND ? ReadFailure::Missing
                                                                           : ReadFailure::Unreadable);
    }
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(in.h, &info) || (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return fail(ReadFailure::Unreadable);
    const std::uint64_t size = (std::uint64_t(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    if (size > maxBytes) return fail(ReadFailure::TooLarge);
    std::vector<std::uint8_t> bytes;
    std::uint8_t buffer[8192];
    for (;;) {
        DWORD n = 0;
        if (!::ReadFile(in.h, buffer, sizeof buffer, &n, nullptr)) return fail(ReadFailure::Unreadable);
        if (bytes.size() + n > maxBytes) return fail(ReadFailure::TooLarge);
        if (n == 0) break;
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    return bytes;
}

}  // namespace base
