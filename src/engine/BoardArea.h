#pragma once
// One area of the board as the rules and the screen see it: its start and first track cells, its
// yard, its home column, and what it shows (rank badge, give-up marker, colours).
#include <array>
#include <string>
#include <vector>

class CellCom;

class BoardArea {
public:
    std::string desc;
    CellCom* startCell = nullptr;
    CellCom* firstCell = nullptr;
    std::array<CellCom*, 4> spawnPoint{};
    std::vector<CellCom*> goalRoadCells;

    // What the area shows; the screen draws from these.
    int rank = 0;            // rank badge, 0 when hidden
    std::string rankBgName;  // "Texture/UI_Texture/RankBG_0{n}"
    bool exitShown = false;  // the give-up marker
    int colorSetIndex = -1;  // row of the colour table the area is tinted with
    bool turnAlertShown = false;

    void SetRank(int newRank);
    CellCom* GoalRoadCell(int cellIndex) const;
};
