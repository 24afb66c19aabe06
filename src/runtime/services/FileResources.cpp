#include "runtime/services/FileResources.h"

#include <cstdlib>

#include "base/AtomicFile.h"
#include "base/Log.h"
#include "runtime/services/DataDirectory.h"
#include "runtime/services/ResourcePath.h"

namespace rt {
namespace {

std::filesystem::path Canonical(const std::filesystem::path& path) {
    // Links are followed for the part of the path that exists. On an error the path is only tidied
    // as text.
    std::error_code ec;
    auto canonical = std::filesystem::weakly_canonical(path, ec);
    return ec ? path.lexically_normal() : canonical;
}

bool IsInside(const std::filesystem::path& file, const std::filesystem::path& root) {
    // Compares path parts, not characters: from root /a/b, /a/c/x becomes ../c/x and is outside,
    // while /a/b/x becomes x. An empty result means no relative path exists.
    auto rel = file.lexically_relative(root);
    return !rel.empty() && *rel.begin() != "..";
}

}  // namespace

std::filesystem::path FileResources::DefaultRoot() {
    if (const char* env = std::getenv("DORVANI_ASSET_DIR"); env && env[0]) return env;
    return PackagedAssetDirectory();
}

FileResources::FileResources() : FileResources(DefaultRoot()) {}

// The root is stored in canonical form because IsInside compares it with canonical file paths; a
// root reached through a link would otherwise make its own files look outside.
FileResources::FileResources(std::filesystem::path root) : m_root(Canonical(root)) {
    std::error_code ec;
    if (!std::filesystem::is_directory(m_root, ec)) {
        base::Logger(base::Channels::RUNTIME)->error("Asset folder {} does not exist", m_root.string());
    }
}

std::optional<std::filesystem::path> FileResources::Resolve(std::string_view path, bool logMissing) const {
    auto log = base::Logger(base::Channels::RUNTIME);
    if (!ResourcePath::IsSafe(path)) {
        log->error("Resource path refused: \"{}\"", path);
        return std::nullopt;
    }
    std::error_code ec;
    for (const auto& candidate : ResourcePath::Candidates(path)) {
        std::filesystem::path file = m_root / candidate;
        if (!std::filesystem::is_regular_file(file, ec)) continue;
        // is_regular_file follows links, so a link to a file elsewhere gets this far and must be
        // checked by its target.
        if (!IsInside(Canonical(file), m_root)) {
            log->error("Resource path refused: \"{}\" leads outside the asset folder", path);
            return std::nullopt;
        }
        return file;
    }
    if (logMissing) log->error("Resource not found: {} (in {})", path, m_root.string());
    return std::nullopt;
}

std::optional<std::vector<std::uint8_t>> FileResources::LoadBytes(std::string_view path) const {
    auto file = Resolve(path, true);
    if (!file) return std::nullopt;
    auto bytes = base::AtomicFile::Read(*file, std::size_t(1) << 30);
    if (!bytes) base::Logger(base::Channels::RUNTIME)->error("Resource unreadable: {}", file->string());
    return bytes;
}

std::optional<std::string> FileResources::LoadText(std::string_view path) const {
    auto bytes = LoadBytes(path);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

bool FileResources::Exists(std::string_view path) const {
    return Resolve(path, false).has_value();
}

}  // namespace rt
