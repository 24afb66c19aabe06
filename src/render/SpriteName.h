#pragma once
// Which drawing a sprite or picture name stands for. The game names its pictures by family and
// number ("Marker_0{0}", "MarkerBG_0{0}", "dice_0{0}", "RankBG_0{0}"), by country code
// ("Flag_KR") and by built-in picture ("ProfilePic_03"), sometimes with their resource folder in
// front ("Texture/UI_Texture/RankBG_01", "Texture/Flags/Flag_KR"). Everything is drawn in code;
// a name that is none of these is drawn as a plain rounded rectangle in the sprite's tint.
//
// Shapes for building screens (white, to be tinted): "Panel", "Card", "Button", "Pill", "Bar",
// "bar_bg", "bar_fg" (the progress bar's parts),
// "Circle", "Ring", "Shadow", "Rect", "Dim", "Star", "Arrow", "Triangle", "Check", "Close", "Back",
// "Plus", "Minus", "Gear", "Spinner", "TitleBar" (also as "ui_card", "ui_button",
// "ui_panel", "ui_dim", "ui_spinner", "ui_close", "ui_titlebar"); coloured icons "Coin", "Crystal", "Spin",
// "Trophy", "Gift", "Video"; the board as one picture "Board_4", "Board_5", "Board_6" (colour sets from area
// 1 on, or "Board_4_2" to start at colour set 2); single cells "Cell_Normal", "Cell_Star", "Cell_Arrow",
// "Cell_Color", "Cell_Goal", "Cell_Spawn", "Cell_StartPoint", "Cell_Deco"; and the tinted area
// parts of the board named like the widgets they draw ("HomePanel", "Panel_BG", "Panel_Inner",
// "StartPanel", "StartPanelBG", "StartPointBG1", "StartPointBG2", "Block", "Block_BG",
// "TriangleBG", "PlayerNameBG", "Escape").
#include <string>
#include <string_view>

namespace rt::render {

struct SpriteRef {
    enum class Family {
        Plain,            // unknown: a tinted rounded rectangle
        Shape,            // a named white shape or icon (`shape`)
        Token,            // number = colour index + 1, 1..6
        TokenBackground,  // number 1..6
        Dice,             // number = face 1..6
        RankBadge,        // number 1..3
        Flag,             // code = country code, upper case
        Avatar,           // number = built-in picture number
        Board,            // number = areas 4..6, colourSet = first area's colour set
        Cell,             // shape = the cell type's name
    };
    Family family = Family::Plain;
    int number = 0;
    int colourSet = 0;
    std::string code;
    std::string shape;
    bool operator==(const SpriteRef&) const = default;
};

class SpriteName {
public:
    static SpriteRef Parse(std::string_view name);
    // Whether a shape name (Family::Shape) is one that is drawn.
    static bool IsKnownShape(std::string_view shape);
    // Icons keep their own colours; everything else is painted white to take the sprite's tint.
    static bool IsColouredIcon(std::string_view shape);
};

}  // namespace rt::render
