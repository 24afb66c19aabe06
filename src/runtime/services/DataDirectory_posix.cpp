// The data folder on POSIX: the XDG rules, and folders made with mode 0700.
#include "runtime/services/DataDirectory.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/Log.h"

namespace rt {
namespace {

std::filesystem::path HomeDirectory() {
    if (const char* home = std::getenv("HOME"); home && home[0] == '/') return home;
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir) return entry->pw_dir;
    return {};
}

}  // namespace

std::filesystem::path StandardDataDirectory() {
    // The XDG rules ignore a relative XDG_DATA_HOME.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') {
        return std::filesystem::path(xdg) / "dorvani";
    }
    std::filesystem::path home = HomeDirectory();
    if (home.empty()) return std::filesystem::current_path() / ".dorvani";
    return home / ".local" / "share" / "dorvani";
}

bool MakePrivateDirectories(const std::filesystem::path& folder) {
    std::filesystem::path path;
    for (const auto& part : folder.lexically_normal()) {
        path /= part;
        if (part.empty() || path == path.root_path()) continue;
        if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
            base::Logger(base::Channels::RUNTIME)
                ->error("Cannot create the folder {}: {}", path.string(), std::strerror(errno));
            return false;
        }
    }
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        base::Logger(base::Channels::RUNTIME)->error("{} is not a folder", folder.string());
        return false;
    }
    return true;
}

std::filesystem::path PackagedAssetDirectory() {
    return DORVANI_ASSET_DIR;
}

bool OthersMayRead(const std::filesystem::path& file) {
    struct stat info {};
    return ::stat(file.c_str(), &info) == 0 && (info.st_mode & 077) != 0;
}

void MakeFilePrivate(const std::filesystem::path& file) {
    ::chmod(file.c_str(), 0600);
}

}  // namespace rt
