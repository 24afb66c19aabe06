#pragma once
// Where the user's data lives: $XDG_DATA_HOME/dorvani, else ~/.local/share/dorvani, or the folder
// the program was told (--data-dir). Folders made on the way are private to the user (0700).
#include <filesystem>

namespace rt {

// The data folder, created when missing. An empty override means the standard place. When the
// folder cannot be made, the error is logged and the path is still returned (stores opened there
// then report their own errors and keep values in memory).
std::filesystem::path DataDirectory(const std::filesystem::path& overridePath = {});

// Creates the folder and any missing parents with mode 0700; true when it exists afterwards.
bool MakePrivateDirectories(const std::filesystem::path& folder);

}  // namespace rt
