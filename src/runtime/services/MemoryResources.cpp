/*
 * Stores files as bytes keyed by path and looks them up through Find, which the loaders and Exists
 * share. The loaders return copies, so callers never hold a reference into the map.
 */
#include "runtime/services/MemoryResources.h"

#include "base/Log.h"
#include "runtime/services/ResourcePath.h"

namespace rt {

void MemoryResources::Add(std::string path, std::string_view text) {
    // Adding a path again replaces its earlier content.
    m_files[std::move(path)] = std::vector<std::uint8_t>(text.begin(), text.end());
}

void MemoryResources::AddBytes(std::string path, std::vector<std::uint8_t> bytes) {
    m_files[std::move(path)] = std::move(bytes);
}

// Returns a pointer into m_files, or null when the name is refused or unknown. Adding other paths
// does not move the entry, but adding the same path changes what it points to.
const std::vector<std::uint8_t>* MemoryResources::Find(std::string_view path, bool logMissing) const {
    if (!ResourcePath::IsSafe(path)) {
        base::Logger(base::Channels::RUNTIME)->error("Resource path refused: \"{}\"", path);
        return nullptr;
    }
    // The first candidate present wins, so their order decides between files that differ only in
    // extension.
    for (const auto& candidate : ResourcePath::Candidates(path)) {
        if (auto it = m_files.find(candidate); it != m_files.end()) return &it->second;
    }
    if (logMissing) base::Logger(base::Channels::RUNTIME)->error("Resource not found: {}", path);
    return nullptr;
}

std::optional<std::string> MemoryResources::LoadText(std::string_view path) const {
    const auto* bytes = Find(path, true);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

std::optional<std::vector<std::uint8_t>> MemoryResources::LoadBytes(std::string_view path) const {
    const auto* bytes = Find(path, true);
    if (!bytes) return std::nullopt;
    return *bytes;
}

bool MemoryResources::Exists(std::string_view path) const {
    return Find(path, false) != nullptr;
}

}  // namespace rt
