#pragma once
// Packaged content by path below assets/, without extension where the game names it so
// ("Table/Table_Define" finds "Table/Table_Define.csv").
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

class IResources {
public:
    virtual ~IResources() = default;
    virtual std::optional<std::string> LoadText(std::string_view path) const = 0;
    virtual std::optional<std::vector<std::uint8_t>> LoadBytes(std::string_view path) const = 0;
    virtual bool Exists(std::string_view path) const = 0;
};

}  // namespace rt
