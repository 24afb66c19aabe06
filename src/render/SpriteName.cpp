#include "render/SpriteName.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <optional>
#include <utility>

namespace rt::render {

namespace {

constexpr std::array<std::string_view, 25> WhiteShapes{
    "Panel", "Card",      "Button",   "Pill",        "Bar",        "Circle",       "Ring", "Shadow", "Rect",
    "Dim",   "Star",      "Arrow",    "Triangle",    "Check",      "Close",        "Back", "Plus",   "Minus",
    "Gear",  "HomePanel", "Panel_BG", "Panel_Inner", "StartPanel", "StartPanelBG", "Block"};
constexpr std::array<std::string_view, 12> MoreWhiteShapes{
    "StartPointBG1", "StartPointBG2", "Block_BG", "TriangleBG", "PlayerNameBG", "Escape",
    "Vignette",      "bar_bg",        "bar_fg",   "Spinner",    "TitleBar",     "SelectRing"};
// The screens' shared pieces go by these names too.
constexpr std::array<std::pair<std::string_view, std::string_view>, 7> Aliases{{{"ui_card", "Card"},
                                                                                {"ui_button", "Button"},
                                                                                {"ui_panel", "Panel"},
                                                                                {"ui_dim", "Dim"},
                                                                                {"ui_spinner", "Spinner"},
                                                                                {"ui_close", "Close"},
                                                                                {"ui_titlebar", "TitleBar"}}};
constexpr std::array<std::string_view, 9> Icons{"Coin",  "Crystal", "Spin",  "Trophy", "Gift",
                                                "Video", "Music",   "Sound", "Buddies"};
constexpr std::array<std::string_view, 8> CellTypes{"Normal", "Star",  "Arrow",      "Color",
                                                    "Goal",   "Spawn", "StartPoint", "Deco"};

// substr stops at the end of s, so a shorter s simply compares unequal. Case counts here, unlike
// in EqualNoCase.
bool StartsWith(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}

bool EqualNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// "Marker_03" with prefix "Marker_" -> 3; nothing when the rest is not a plain number.
std::optional<int> Number(std::string_view s, std::string_view prefix) {
    // Something must follow the prefix, so "Marker_" alone gives nothing. The prefix may be in any
    // case: "marker_03" is 3 too.
    if (s.size() <= prefix.size() || !EqualNoCase(s.substr(0, prefix.size()), prefix)) return std::nullopt;
    const std::string_view digits = s.substr(prefix.size());
    int value = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // The whole rest must be used up: "3a" stops early, a number too big for int reports an error,
    // and "-3" parses but is refused as negative.
    if (ec != std::errc() || end != digits.data() + digits.size() || value < 0) return std::nullopt;
    return value;
}

std::string CountryCode(std::string_view s) {
    // At most one prefix is cut. In a flags folder the picture may be called just "kr", which goes
    // on as it is.
    for (std::string_view prefix : {"Flag_", "flag_", "Flag", "flag"}) {
        if (StartsWith(s, prefix) && s.size() > prefix.size()) {
            s.remove_prefix(prefix.size());
            break;
        }
    }
    // Keeps letters and digits in upper case, then the first three of them: "Flag_kr" gives "KR",
    // "gb-eng" gives "GBE". The result can be empty, which Parse handles.
    std::string code;
    for (char c : s) {
        if (std::isalnum(static_cast<unsigned char>(c)))
            code.push_back(char(std::toupper(static_cast<unsigned char>(c))));
    }
    return code.substr(0, 3);
}

// The number at the end of a name ("ProfilePic_07" -> 7), or a stable number made from its letters.
int TrailingNumber(std::string_view s) {
    std::size_t i = s.size();
    while (i > 0 && std::isdigit(static_cast<unsigned char>(s[i - 1]))) --i;
    // Five digits at most, so the value fits an int. A longer run, or no digits at all, goes to
    // the hash below.
    if (i < s.size() && s.size() - i < 6) {
        int value = 0;
        std::from_chars(s.data() + i, s.data() + s.size(), value);
        return value;
    }
    // Unsigned arithmetic may wrap without harm, and the same letters give the same number from 0
    // to 999: "a" gives 7 * 31 + 97 = 314.
    unsigned h = 7;
    for (char c : s) h = h * 31 + static_cast<unsigned char>(c);
    return int(h % 1000);
}

}  // namespace

bool SpriteName::IsKnownShape(std::string_view shape) {
    // Aliases such as "ui_card" are not known here; Parse swaps them for the real name first.
    return std::find(WhiteShapes.begin(), WhiteShapes.end(), shape) != WhiteShapes.end() ||
           std::find(MoreWhiteShapes.begin(), MoreWhiteShapes.end(), shape) != MoreWhiteShapes.end() ||
           IsColouredIcon(shape);
}

bool SpriteName::IsColouredIcon(std::string_view shape) {
    return std::find(Icons.begin(), Icons.end(), shape) != Icons.end();
}

SpriteRef SpriteName::Parse(std::string_view name) {
    SpriteRef ref;
    std::string_view folder;
    // Splits at the last slash: "Texture/Flags/Flag_KR" leaves folder "Texture/Flags" and name
    // "Flag_KR".
    if (const auto slash = name.rfind('/'); slash != std::string_view::npos) {
        folder = name.substr(0, slash);
        name = name.substr(slash + 1);
    }
    // Cuts the extension, unless the last dot is the first character, which would leave an empty
    // name.
    if (const auto dot = name.rfind('.'); dot != std::string_view::npos && dot > 0)
        name = name.substr(0, dot);

    // Only the end of the folder counts, in any case, so "Texture/Flags" and "flags" both match.
    const bool flagFolder = folder.size() >= 5 && EqualNoCase(folder.substr(folder.size() - 5), "Flags");
    const bool pictureFolder =
        folder.size() >= 10 && EqualNoCase(folder.substr(folder.size() - 10), "ProfilePic");
    if (flagFolder || (StartsWith(name, "Flag_") && name.size() > 5)) {
        ref.family = SpriteRef::Family::Flag;
        ref.code = CountryCode(name);
        if (ref.code.empty()) ref.code = "UN";
        return ref;
    }
    if (pictureFolder || StartsWith(name, "ProfilePic") || StartsWith(name, "Avatar_")) {
        ref.family = SpriteRef::Family::Avatar;
        ref.number = TrailingNumber(name);
        return ref;
    }
    // Fills ref only when the number is accepted, so a failed try leaves it untouched for the next
    // one. With clampHigh a number over hi becomes hi: "RankBG_07" gives 3, while "Marker_07" is
    // refused. Numbers below lo are refused either way.
    const auto numbered = [&](std::string_view prefix, SpriteRef::Family family, int lo, int hi,
                              bool clampHigh) {
        const auto n = Number(name, prefix);
        if (!n) return false;
        int value = *n;
        if (clampHigh && value > hi) value = hi;
        if (value < lo || value > hi) return false;
        ref.family = family;
        ref.number = value;
        return true;
    };
    // Longest prefixes first: "MarkerBG_" before "Marker_".
    if (numbered("MarkerBG_", SpriteRef::Family::TokenBackground, 1, 6, false)) return ref;
    if (numbered("Marker_", SpriteRef::Family::Token, 1, 6, false)) return ref;
    if (numbered("dice_", SpriteRef::Family::Dice, 1, 6, false)) return ref;
    if (numbered("RankBG_", SpriteRef::Family::RankBadge, 1, 3, true)) return ref;
    if (StartsWith(name, "Board_")) {
        const std::string_view rest = name.substr(6);
        const auto underscore = rest.find('_');
        int areas = 0, set = 0;
        // Without an underscore find returns npos and substr takes the whole rest: "Board_5" gives
        // 5 areas and set 0. "Board_4_2" splits into "4" and "2".
        const std::string_view a = rest.substr(0, underscore);
        const auto [e1, ec1] = std::from_chars(a.data(), a.data() + a.size(), areas);
        bool ok = ec1 == std::errc() && e1 == a.data() + a.size() && areas >= 4 && areas <= 6;
        if (ok && underscore != std::string_view::npos) {
            const std::string_view s = rest.substr(underscore + 1);
            const auto [e2, ec2] = std::from_chars(s.data(), s.data() + s.size(), set);
            // An empty set, as in "Board_4_", fails to parse and refuses the whole name, not just
            // the set.
            ok = ec2 == std::errc() && e2 == s.data() + s.size() && set >= 0 && set < 6;
        }
        if (ok) {
            ref.family = SpriteRef::Family::Board;
            ref.number = areas;
            ref.colourSet = set;
            return ref;
        }
    }
    if (StartsWith(name, "Cell_")) {
        const std::string_view type = name.substr(5);
        if (std::find(CellTypes.begin(), CellTypes.end(), type) != CellTypes.end()) {
            ref.family = SpriteRef::Family::Cell;
            ref.shape = std::string(type);
            return ref;
        }
    }
    for (const auto& [alias, shape] : Aliases) {
        if (name == alias) {
            ref.family = SpriteRef::Family::Shape;
            // The reference carries the real shape name, so "ui_card" and "Card" give equal
            // references.
            ref.shape = std::string(shape);
            return ref;
        }
    }
    if (IsKnownShape(name)) {
        ref.family = SpriteRef::Family::Shape;
        ref.shape = std::string(name);
        return ref;
    }
    // Nothing matched: ref still has its default values, so all unknown names give equal
    // references.
    return ref;
}

}  // namespace rt::render
