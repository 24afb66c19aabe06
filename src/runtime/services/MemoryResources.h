#pragma once
// The resource test double: files held in memory under their paths (with extension, as they
// would lie in assets/), found by the same rules as the folder store.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/IResources.h"

namespace rt {

class MemoryResources : public IResources {
public:
    void Add(std::string path, std::string_view text);
    void AddBytes(std::string path, std::vector<std::uint8_t> bytes);

    std::optional<std::string> LoadText(std::string_view path) const override;
    std::optional<std::vector<std::uint8_t>> LoadBytes(std::string_view path) const override;
    bool Exists(std::string_view path) const override;

private:
    const std::vector<std::uint8_t>* Find(std::string_view path, bool logMissing) const;

    std::map<std::string, std::vector<std::uint8_t>, std::less<>> m_files;
};

}  // namespace rt
