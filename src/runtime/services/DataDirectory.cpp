#include "runtime/services/DataDirectory.h"

namespace rt {

std::filesystem::path DataDirectory(const std::filesystem::path& overridePath) {
    std::filesystem::path folder = overridePath.empty() ? StandardDataDirectory() : overridePath;
    MakePrivateDirectories(folder);
    return folder;
}

}  // namespace rt
