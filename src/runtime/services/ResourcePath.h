#pragma once
// The rules every resource store shares for the names the game asks for: a relative path below
// the asset folder, with or without its extension.
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

class ResourcePath {
public:
    // Tried in this order after the exact path.
    static constexpr std::array<std::string_view, 7> Extensions{".csv", ".json", ".xml", ".txt",
                                                                ".png", ".jpg",  ".wav"};

    // False for an empty path, an absolute one, one with a ".." part, a backslash or a control
    // character: such a name could reach outside the asset folder.
    static bool IsSafe(std::string_view path);
    // The exact path, then the path with each known extension.
    static std::vector<std::string> Candidates(std::string_view path);
};

}  // namespace rt
