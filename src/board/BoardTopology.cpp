/*
 * Builds the cells of one board in the constructor and afterwards answers questions about them
 * without changing them. Cells first get their ids, then links that form a loop with a branch at
 * each arrow, then drawing positions. Movement goes through NextCell, which takes the branch for a
 * mover of the arrow's own area; LandingCell and StepsBetween walk it one step at a time. A result
 * of -1 means no such cell or no such move, matching the -1 that ends a path.
 */
#include "board/BoardTopology.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Moves a track or home index past the yard slots of its area. It is 4 - 1 = 3, so index 1 sits at
// offset 4 and the goal, 19, at offset 22, the last of the 23 cells.
constexpr int TrackOffset = BoardTopology::YardCells - BoardTopology::FirstTrackIndex;

// The goal has to be tested before the home column, since 19 also passes the test for 14 and
// above.
CellType TypeOfIndex(int index) {
    if (index == 0) return CellType::Spawn;
    if (index >= BoardTopology::GoalIndex) return CellType::Goal;
    if (index >= BoardTopology::ColorCellStartIndex) return CellType::Color;
    if (index == BoardTopology::ArrowIndex) return CellType::Arrow;
    if (index == BoardTopology::StartCellIndex) return CellType::StartPoint;
    if (index == BoardTopology::StarIndex) return CellType::Star;
    return CellType::Normal;
}

}  // namespace

BoardTopology::BoardTopology(int areaCount) : m_areaCount(std::clamp(areaCount, MinAreas, MaxAreas)) {
    // The order matters: LinkCells writes into cells that BuildCells has sized, and PlaceCells
    // reads their index and yard slot.
    BuildCells();
    LinkCells();
    PlaceCells();
}

int BoardTopology::AreasForSeats(int seatCount) {
    if (seatCount >= 6) return 6;
    if (seatCount == 5) return 5;
    return 4;
}

int BoardTopology::AreaColourSet(int firstColourSet, int area, int areaCount) {
    // Area 1 gets the set as given, without wrapping. With four areas and first set 3, area 2 gets
    // (3 + 2 - 1) % 4 = 0.
    if (area <= 1 || areaCount <= 0) return firstColourSet;
    return (firstColourSet + area - 1) % areaCount;
}

double BoardTopology::AreaAngle(int area) const {
    const double pi = std::numbers::pi;
    const double turn = m_areaCount == 6 ? -pi / m_areaCount : 0.0;
    return pi + turn + (area - 1) * 2 * pi / m_areaCount;  // area 1 at the bottom, clockwise
}

// Needs the cell size and yard centres from PlaceCells, and an area from 1 to the area count, as
// the centre is looked up unchecked.
float BoardTopology::YardRadius(int area) const {
    const double half = std::numbers::pi / m_areaCount;
    const double apothem = 1.5 / std::tan(half);
    // The yard centre lies (apothem + 4.5) * sin(half) cells from the axis of either neighbouring
    // arm, and 1.5 of that is the arm's half width. Four areas give about 2.52, cut to 2.35; six
    // give about 1.89.
    const float most = float(std::min(2.35, 0.92 * ((apothem + 4.5) * std::sin(half) - 1.5))) * m_cellSize;
    const float toEdge =
        BoardSize * 0.5f - std::max(std::fabs(YardCentreX(area)), std::fabs(YardCentreY(area)));
    return std::min(most, toEdge - m_cellSize * 0.12f);
}

void BoardTopology::BuildCells() {
    m_cells.resize(static_cast<std::size_t>(m_areaCount * CellsPerArea));
    for (int area = 1; area <= m_areaCount; ++area) {
        const int base = (area - 1) * CellsPerArea;
        for (int slot = 0; slot < YardCells; ++slot) {
            auto& c = m_cells[static_cast<std::size_t>(base + slot)];
            c.id = base + slot;
            c.type = CellType::Spawn;
            c.area = area;
            c.index = 0;
            c.yardSlot = slot;
        }
        for (int index = FirstTrackIndex; index <= GoalIndex; ++index) {
            auto& c = m_cells[static_cast<std::size_t>(base + TrackOffset + index)];
            c.id = base + TrackOffset + index;
            c.type = TypeOfIndex(index);
            c.area = area;
            c.index = index;
        }
    }
}

void BoardTopology::LinkCells() {
    for (int area = 1; area <= m_areaCount; ++area) {
        // The last area wraps to the first, 4 % 4 + 1 = 1, which closes the shared track.
        const int nextArea = area % m_areaCount + 1;
        for (int index = FirstTrackIndex; index < LastTrackIndex; ++index)
            m_cells[static_cast<std::size_t>(Find(area, index))].next = Find(area, index + 1);
        m_cells[static_cast<std::size_t>(Find(area, LastTrackIndex))].next = Find(nextArea, FirstTrackIndex);
        // The arrow keeps its ordinary link to index 8 as well, so tokens of other areas pass
        // straight on. No ordinary link leads to index 14, which makes this the one way into the
        // home column.
        m_cells[static_cast<std::size_t>(ArrowCell(area))].conditionNext = Find(area, ColorCellStartIndex);
        for (int index = ColorCellStartIndex; index < GoalIndex; ++index)
            m_cells[static_cast<std::size_t>(Find(area, index))].next = Find(area, index + 1);
    }
}

// One arm, pointing up from the edge of a centre polygon whose sides are three cells long, is
// rotated round the centre for every area; the whole picture is then scaled into the square.
void BoardTopology::PlaceCells() {
    const double pi = std::numbers::pi;
    const double apothem = 1.5 / std::tan(pi / m_areaCount);
    struct Local {
        double x, y;
    };
    auto armCell = [&](int column, int row) {  // column -1..1, row 0 at the tip .. 5 at the centre
        return Local{double(column), -(apothem + 5.5 - row)};
    };
    auto localOf = [&](const BoardCell& c) -> Local {
        if (c.index == 0) {
            const double half = pi / m_areaCount;  // between this arm and the next one
            const double d = apothem + 4.5;
            const double cx = std::sin(half) * d, cy = -std::cos(half) * d;
            const double ox = (c.yardSlot % 2 == 0) ? -0.8 : 0.8;
            const double oy = (c.yardSlot / 2 == 0) ? -0.8 : 0.8;
            return {cx + ox, cy + oy};
        }
        // The track climbs the left column, index 1 at row 5 to index 6 at row 0, crosses the
        // arrow and descends the right column from 8 to 13. Home cells 14 to 18 take rows 1 to 5
        // of the middle column.
        if (c.index <= 6) return armCell(-1, 6 - c.index);
        if (c.index == ArrowIndex) return armCell(0, 0);
        if (c.index <= LastTrackIndex) return armCell(1, c.index - 8);
        if (c.index < GoalIndex) return armCell(0, c.index - 13);
        return {0, -0.6 * apothem};
    };

    std::vector<Local> placed(m_cells.size());
    std::vector<Local> yardCentres;
    double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
    auto rotate = [](Local p, double phi) {
        return Local{p.x * std::cos(phi) - p.y * std::sin(phi), p.x * std::sin(phi) + p.y * std::cos(phi)};
    };
    // Positions stay in cell units here, because the scale and the midpoint are known only after
    // the last cell has widened the bounds.
    for (const auto& c : m_cells) {
        const double phi = AreaAngle(c.area);
        const Local p = rotate(localOf(c), phi);
        placed[static_cast<std::size_t>(c.id)] = p;
        minX = std::min(minX, p.x - 0.5);
        maxX = std::max(maxX, p.x + 0.5);
        minY = std::min(minY, p.y - 0.5);
        maxY = std::max(maxY, p.y + 0.5);
    }
    for (int area = 1; area <= m_areaCount; ++area) {
        const double phi = AreaAngle(area);
        const double half = pi / m_areaCount;
        const double d = apothem + 4.5;
        yardCentres.push_back(rotate({std::sin(half) * d, -std::cos(half) * d}, phi));
    }
    // The larger span sets one scale for both axes, so the picture is not stretched. Four areas
    // span 15 cells, which gives 720 * 0.96 / 15 = 46.08 units per cell.
    const double scale = BoardSize * 0.96 / std::max(maxX - minX, maxY - minY);
    const double midX = (minX + maxX) / 2, midY = (minY + maxY) / 2;
    m_cellSize = static_cast<float>(scale);
    for (auto& c : m_cells) {
        const Local p = placed[static_cast<std::size_t>(c.id)];
        c.x = static_cast<float>((p.x - midX) * scale);
        c.y = static_cast<float>((p.y - midY) * scale);
    }
    m_yardCentre.clear();
    for (const Local& p : yardCentres)
        m_yardCentre.push_back(
            {static_cast<float>((p.x - midX) * scale), static_cast<float>((p.y - midY) * scale)});
}

int BoardTopology::Find(int area, int index, int yardSlot) const {
    if (area < 1 || area > m_areaCount) return -1;
    const int base = (area - 1) * CellsPerArea;
    if (index == 0) return (yardSlot >= 0 && yardSlot < YardCells) ? base + yardSlot : -1;
    if (index < FirstTrackIndex || index > GoalIndex) return -1;
    return base + TrackOffset + index;
}

int BoardTopology::NextCell(int cellId, int moverArea) const {
    if (!IsValid(cellId)) return -1;
    const BoardCell& c = Cell(cellId);
    if (c.type == CellType::Arrow && c.area == moverArea) return c.conditionNext;
    return c.next;
}

int BoardTopology::LandingCell(int fromCell, int moverArea, int die) const {
    if (!IsValid(fromCell) || die < 1) return -1;
    // The start cell follows from the mover's area, not from the yard that fromCell belongs to.
    if (Cell(fromCell).type == CellType::Spawn) return die == StartableDiceValue ? StartCell(moverArea) : -1;
    int cell = fromCell;
    // The goal has no next cell, so too high a value fails instead of stopping there: from index
    // 17 a 2 reaches 19, a 3 gives -1.
    for (int step = 0; step < die; ++step) {
        cell = NextCell(cell, moverArea);
        if (cell < 0) return -1;
    }
    return cell;
}

int BoardTopology::StepsBetween(int fromCell, int toCell, int moverArea) const {
    if (!IsValid(fromCell) || !IsValid(toCell)) return -1;
    int cell = fromCell;
    // A mover whose area is on the board runs out of cells at its own goal. For an area that
    // matches no arrow the track is an endless loop, and this bound ends the walk.
    for (int steps = 0; steps <= static_cast<int>(m_cells.size()); ++steps) {
        if (cell == toCell) return steps;
        cell = NextCell(cell, moverArea);
        if (cell < 0) return -1;
    }
    return -1;
}
