#pragma once
// The colour sets of the board areas and seats: row 0 blue, 1 red, 2 green, 3 yellow, then
// purple and orange.
#include <cstdint>
#include <optional>
#include <string_view>
#include <type_traits>
#include <vector>

#include "runtime/IRenderer.h"
#include "shell/IBaseTable.h"

class Table_IngameColor : public IBaseTable {
public:
    struct AreaColorSet {
        std::int32_t index = 0;
        rt::Color homePanel, panel_BG, panel_Inner, startPanel, startPanelBG, startPointBG1, startPointBG2,
            block, block_BG, arrow, triangle, triangleBG, dice, playerNameBG, escape;

        // The colour a board element of that name takes ("HomePanel", "Panel_BG", "Panel_Inner",
        // "StartPanel", "StartPanelBG", "StartPointBG1", "StartPointBG2", "Block", "Block_BG",
        // "Arrow", "Triangle", "TriangleBG", "PlayerNameBG", "Escape"), or nothing for another name.
        std::optional<rt::Color> GetColor(std::string_view elementName) const;
    };

    static Table_IngameColor* Get() { return Shared<Table_IngameColor>(); }

    std::string_view TableName() const override { return "Table_IngameColor"; }
    // A colour cell is six hexadecimal digits RRGGBB; an empty or unreadable one is opaque white.
    void LoadTableData(std::span<const std::uint8_t> bytes) override;

    // The first set whose index + 1 equals the area's number (Area1 = 1 finds index 0), or nullptr.
    template <typename Area>
    requires std::is_enum_v<Area>
    const AreaColorSet* GetColorSet(Area area) const { return FindByArea(static_cast<std::int64_t>(area)); }
    // The set at that position of the list, or nullptr.
    const AreaColorSet* GetColorSet(int position) const;

    const std::vector<AreaColorSet>& ColorSets() const { return colorSetList; }

private:
    const AreaColorSet* FindByArea(std::int64_t area) const;
    std::vector<AreaColorSet> colorSetList;
};
