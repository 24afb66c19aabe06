// The data folder on Windows: %APPDATA%\Dorvani (the roaming profile), made with the profile's own
// permissions, which already keep other users out.
#include <windows.h>

#include <shlobj.h>

#include <string>

#include "base/Log.h"
#include "runtime/services/DataDirectory.h"

namespace rt {

std::filesystem::path StandardDataDirectory() {
    PWSTR appData = nullptr;
    std::filesystem::path folder;
    if (::SHGetKnownFolderPath(FOLDERID_RoamingAppData, 0, nullptr, &appData) == S_OK && appData)
        folder = std::filesystem::path(appData) / L"Dorvani";
    ::CoTaskMemFree(appData);
    if (folder.empty()) return std::filesystem::current_path() / "Dorvani";
    return folder;
}

bool MakePrivateDirectories(const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (!std::filesystem::is_directory(folder, ec)) {
        base::Logger(base::Channels::RUNTIME)->error("Cannot create the folder {}", folder.string());
        return false;
    }
    return true;
}

std::filesystem::path PackagedAssetDirectory() {
    std::wstring exe(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = ::GetModuleFileNameW(nullptr, exe.data(), DWORD(exe.size()));
        if (n == 0) return "assets";
        if (n < exe.size()) {
            exe.resize(n);
            break;
        }
        exe.resize(exe.size() * 2);
    }
    return std::filesystem::path(exe).parent_path() / L"assets";
}

bool OthersMayRead(const std::filesystem::path&) {
    return false;
}

void MakeFilePrivate(const std::filesystem::path&) {}

}  // namespace rt
