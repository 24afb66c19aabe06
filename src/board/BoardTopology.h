#pragma once
// The board of one match: four, five or six identical areas laid round one shared track. Each
// area has four yard cells (index 0), thirteen track cells (1..13 in travel order, start at 9,
// arrow at 7), a home column (14..18) and its goal (19). Cells are numbered 0..N-1 by id; ids are
// stable for a given area count, so client and server agree on them.
//
// Positions are for drawing, in design units of a square board of side BoardSize with its origin
// at the board's centre, x to the right and y down.
#include <array>
#include <cstddef>
#include <vector>

#include "board/CellType.h"

struct BoardCell {
    int id = -1;
    CellType type = CellType::Normal;
    int area = 1;            // 1..areaCount
    int index = 0;           // index inside the area
    int yardSlot = -1;       // 0..3 for yard cells, -1 otherwise
    int next = -1;           // the next cell for everybody; -1 for the goal and the yard
    int conditionNext = -1;  // on the arrow: the first home column cell of the same area
    float x = 0;
    float y = 0;
};

class BoardTopology {
public:
    static constexpr int MinAreas = 4;
    static constexpr int MaxAreas = 6;
    static constexpr int YardCells = 4;
    static constexpr int FirstTrackIndex = 1;
    static constexpr int LastTrackIndex = 13;
    static constexpr int TrackCellsPerArea = 13;
    static constexpr int StarIndex = 4;
    static constexpr int ArrowIndex = 7;
    static constexpr int StartCellIndex = 9;
    static constexpr int ColorCellStartIndex = 14;
    static constexpr int GoalIndex = 19;
    static constexpr int CellsPerArea = YardCells + TrackCellsPerArea + (GoalIndex - ColorCellStartIndex + 1);
    static constexpr float BoardSize = 720.f;
    static constexpr int StartableDiceValue = 6;

    // areaCount outside 4..6 is taken as the nearest of them.
    explicit BoardTopology(int areaCount);

    // 6 seats play on six areas, 5 on five, every smaller match on four.
    static int AreasForSeats(int seatCount);
    // The colour set of an area (1-based) when area 1 takes firstColourSet: each next area takes
    // the next set, wrapping at the area count, so seats, yards and home columns agree.
    static int AreaColourSet(int firstColourSet, int area, int areaCount);

    int AreaCount() const { return m_areaCount; }
    const std::vector<BoardCell>& Cells() const { return m_cells; }
    const BoardCell& Cell(int id) const { return m_cells[static_cast<std::size_t>(id)]; }
    bool IsValid(int id) const { return id >= 0 && id < static_cast<int>(m_cells.size()); }

    // The cell with that index in that area (yardSlot picks the yard cell for index 0), or -1.
    int Find(int area, int index, int yardSlot = 0) const;
    int YardCell(int area, int slot) const { return Find(area, 0, slot); }
    int StartCell(int area) const { return Find(area, StartCellIndex); }
    int FirstCell(int area) const { return Find(area, FirstTrackIndex); }
    int ArrowCell(int area) const { return Find(area, ArrowIndex); }
    int GoalCell(int area) const { return Find(area, GoalIndex); }

    // The next cell for a token of moverArea: its own arrow leads into its home column.
    int NextCell(int cellId, int moverArea) const;
    // Where a token of moverArea standing on fromCell lands with the die value, or -1. A yard token
    // lands on its start cell with a six; otherwise exactly die steps, none past the goal.
    int LandingCell(int fromCell, int moverArea, int die) const;
    // Steps along the mover's path from one cell to another, or -1 when `to` is not ahead.
    int StepsBetween(int fromCell, int toCell, int moverArea) const;

    // Side of one track cell in design units, and the centre of an area's yard.
    float CellSize() const { return m_cellSize; }
    float YardCentreX(int area) const { return m_yardCentre[static_cast<std::size_t>(area - 1)][0]; }
    float YardCentreY(int area) const { return m_yardCentre[static_cast<std::size_t>(area - 1)][1]; }
    // Angle in radians (clockwise, y down) by which an area's arm is turned from pointing up.
    // Six areas turn by another half step, so that their yards lie bottom, top and in the four
    // corners, each one beside a row of seat panels.
    double AreaAngle(int area) const;
    // Radius of the painted yard disc: as large as the gap between the arms allows, and kept on
    // the board's card (on five and six areas the yards sit close to its edges).
    float YardRadius(int area) const;

private:
    void BuildCells();
    void LinkCells();
    void PlaceCells();

    int m_areaCount;
    std::vector<BoardCell> m_cells;
    float m_cellSize = 0;
    std::vector<std::array<float, 2>> m_yardCentre;
};
