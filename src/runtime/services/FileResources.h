#pragma once
// Packaged content read from the asset folder: the constructor's folder, else the environment's
// DORVANI_ASSET_DIR, else the folder this build was made from. A name may leave out its
// extension ("Table/Table_Define" finds "Table/Table_Define.csv"). Names that could reach outside
// the folder ("..", absolute paths, links pointing out) are refused with a logged error; a missing
// resource logs an error naming it.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/IResources.h"

namespace rt {

class FileResources : public IResources {
public:
    FileResources();
    explicit FileResources(std::filesystem::path root);

    std::optional<std::string> LoadText(std::string_view path) const override;
    std::optional<std::vector<std::uint8_t>> LoadBytes(std::string_view path) const override;
    bool Exists(std::string_view path) const override;

    const std::filesystem::path& Root() const { return m_root; }
    // The file a name stands for, or nullopt (logged when logMissing).
    std::optional<std::filesystem::path> Resolve(std::string_view path, bool logMissing) const;

    static std::filesystem::path DefaultRoot();

private:
    std::filesystem::path m_root;
};

}  // namespace rt
