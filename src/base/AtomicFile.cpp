// What both systems share: temporary names and the clean-up of those a killed write left.
#include <random>

#include "base/AtomicFile.h"
#include "base/Log.h"

namespace base {

std::string AtomicFile::RandomSuffix() {
    static thread_local std::mt19937_64 engine{std::random_device{}()};
    static constexpr char digits[] = "0123456789abcdef";
    std::string suffix;
    std::uint64_t value = engine();
    for (int i = 0; i < 12; ++i, value >>= 4) suffix += digits[value & 15];
    return suffix;
}

int AtomicFile::RemoveStaleTemporaries(const std::filesystem::path& file) {
    const std::string prefix = file.filename().string() + ".tmp-";
    std::error_code ec;
    std::filesystem::directory_iterator entries(file.parent_path().empty() ? "." : file.parent_path(), ec);
    if (ec) return 0;
    int removed = 0;
    for (const auto& entry : entries) {
        std::string name = entry.path().filename().string();
        if (name.size() != prefix.size() + 12 || name.compare(0, prefix.size(), prefix) != 0) continue;
        if (name.find_first_not_of("0123456789abcdef", prefix.size()) != std::string::npos) continue;
        if (std::filesystem::remove(entry.path(), ec)) {
            ++removed;
            Logger(Channels::RUNTIME)
                ->warn("Removed {}, left by a write that did not finish", entry.path().string());
        }
    }
    return removed;
}

}  // namespace base
