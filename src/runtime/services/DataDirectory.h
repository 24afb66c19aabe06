#pragma once
// Where the user's data lives: $XDG_DATA_HOME/dorvani, else ~/.local/share/dorvani (on Windows
// %APPDATA%\Dorvani), or the folder the program was told (--data-dir). Folders made on the way are
// private to the user (0700; on Windows the profile's own permissions).
#include <filesystem>

namespace rt {

// The data folder, created when missing. An empty override means the standard place. When the
// folder cannot be made, the error is logged and the path is still returned (stores opened there
// then report their own errors and keep values in memory).
std::filesystem::path DataDirectory(const std::filesystem::path& overridePath = {});

// The standard place of this system, without creating it.
std::filesystem::path StandardDataDirectory();

// Where the packaged assets are: the folder this build was told (DORVANI_ASSET_DIR at build time:
// the source tree's, or /usr/share/dorvani for the packages); on Windows "assets" beside the .exe.
std::filesystem::path PackagedAssetDirectory();

// Whether users other than this one may read the file (on Windows the profile's permissions
// answer that: always false), and the fix: mode 0600.
bool OthersMayRead(const std::filesystem::path& file);
void MakeFilePrivate(const std::filesystem::path& file);

// Creates the folder and any missing parents with mode 0700; true when it exists afterwards.
bool MakePrivateDirectories(const std::filesystem::path& folder);

}  // namespace rt
