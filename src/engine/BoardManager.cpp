/*
 * Turns the BoardTopology into scene objects and keeps the tables that lead from ids and areas to
 * them. Awake announces the board and builds the cells; Init comes later, once the players exist,
 * to set colours, create markers and, outside local play, map server zones to areas. Moves are
 * worked out on the topology by cell id and then translated back to a CellCom through CellById.
 */
#include "engine/BoardManager.h"

#include <algorithm>

#include "engine/CellCom.h"
#include "engine/IngameManager.h"
#include "engine/MarkerCom.h"
#include "engine/Player.h"
#include "engine/PlayerController.h"
#include "runtime/Runtime.h"
#include "runtime/Shared.h"
#include "shell/DebugUtil.h"

BoardManager::BoardManager(int areaCount) : m_topology(areaCount) {}

BoardManager* BoardManager::Instance() {
    BoardManager* board = rt::Announced<BoardManager>();
    // An announced board that is already destroyed is treated as no board, so callers have to
    // allow for null.
    return board && !board->IsDestroyed() ? board : nullptr;
}

void BoardManager::Awake() {
    rt::Announce(this);
    BuildCells();
}

void BoardManager::OnDestroy() {
    rt::Withdraw(this);
}

void BoardManager::BuildCells() {
    rt::Runtime& runtime = GetRuntime();
    rt::GameObject* cellParent = runtime.CreateObject("Cells", &GetGameObject());
    // Sized up front because cells are stored by board id, which the second pass relies on to
    // follow the links.
    m_cells.assign(m_topology.Cells().size(), nullptr);
    areaList.assign(static_cast<std::size_t>(m_topology.AreaCount()), BoardArea{});
    for (const BoardCell& bc : m_topology.Cells()) {
        rt::GameObject* obj = runtime.CreateObject(
            "Cell_" + std::to_string(bc.area) + "_" + std::to_string(bc.index), cellParent);
        obj->SetLocalPosition(bc.x, bc.y);
        obj->SetSize(m_topology.CellSize(), m_topology.CellSize());
        CellCom* cell = obj->AddComponent<CellCom>();
        cell->type = bc.type;
        cell->ownArea = bc.area;
        cell->cellIndex = bc.index;
        cell->boardCellId = bc.id;
        cell->spriteWidth = m_topology.CellSize();
        // A cell has no per-frame work; a disabled component is skipped by the frame loop.
        cell->SetEnabled(false);
        m_cells[static_cast<std::size_t>(bc.id)] = cell;
    }
    // Links need a second pass: a cell's next cell usually has a higher id, so its CellCom would
    // not exist yet while the first pass runs.
    for (const BoardCell& bc : m_topology.Cells()) {
        CellCom* cell = m_cells[static_cast<std::size_t>(bc.id)];
        cell->defaultNextCell = bc.next >= 0 ? m_cells[static_cast<std::size_t>(bc.next)] : nullptr;
        cell->conditionNextCell =
            bc.conditionNext >= 0 ? m_cells[static_cast<std::size_t>(bc.conditionNext)] : nullptr;
        BoardArea& area = areaList[static_cast<std::size_t>(bc.area - 1)];
        if (bc.type == CellType::Spawn) area.spawnPoint[static_cast<std::size_t>(bc.yardSlot)] = cell;
        // GetCell uses the same bound to send an index to GoalRoadCell, so the two have to change
        // together.
        if (bc.index >= IngameVariables::ColorCellStartIndex) area.goalRoadCells.push_back(cell);
    }
    for (int a = 1; a <= m_topology.AreaCount(); ++a) {
        BoardArea& area = areaList[static_cast<std::size_t>(a - 1)];
        area.desc = "Area" + std::to_string(a);
        area.startCell = CellById(m_topology.StartCell(a));
        area.firstCell = CellById(m_topology.FirstCell(a));
    }
    markerParent = runtime.CreateObject("Markers", &GetGameObject());
}

// Accepts the -1 that the topology returns for no cell and turns it into null, so results can be
// passed in unchecked.
CellCom* BoardManager::CellById(int boardCellId) const {
    if (boardCellId < 0 || boardCellId >= static_cast<int>(m_cells.size())) return nullptr;
    return m_cells[static_cast<std::size_t>(boardCellId)];
}

// Areas count from 1 while the list counts from 0; a number outside the board gives null.
BoardArea* BoardManager::Area(int area) {
    if (area < 1 || area > static_cast<int>(areaList.size())) return nullptr;
    return &areaList[static_cast<std::size_t>(area - 1)];
}

const BoardArea* BoardManager::Area(int area) const {
    if (area < 1 || area > static_cast<int>(areaList.size())) return nullptr;
    return &areaList[static_cast<std::size_t>(area - 1)];
}

void BoardManager::Init() {
    // Has to come first, as the steps below return without doing anything while this pointer is
    // null. The cells from Awake must exist too, since markers are given their yard cells.
    playerController = &PlayerController::Get();
    SetColor();
    CreateMarkers();
    if (!IngameManager::Get().isLocalPlay()) SetAreaMapping();
}

void BoardManager::SetColor() {
    if (!playerController || playerController->playerList.empty()) return;
    const int areas = static_cast<int>(areaList.size());
    // The first player's colour becomes that of area 1 and the others follow in order: colour 2 on
    // four areas gives 2, 3, 0, 1.
    const int first = playerController->playerList.front()->colorIndex;
    for (std::size_t k = 0; k < areaList.size(); ++k)
        areaList[k].colorSetIndex = BoardTopology::AreaColourSet(first, static_cast<int>(k) + 1, areas);
}

rt::Color BoardManager::GetColor(int colorSetIndex, std::string_view name) {
    // An unknown set or name falls back to opaque white.
    if (auto c = IngameManager::AreaColor(colorSetIndex, name)) return *c;
    return rt::Color{1, 1, 1, 1};
}

void BoardManager::CreateMarkers() {
    if (!playerController) return;
    rt::Runtime& runtime = GetRuntime();
    const float bgWidth = m_topology.CellSize() * 0.8f;
    // Position k in the player list owns areaList[k], so a skipped empty seat leaves its yard
    // without markers and does not shift the others.
    for (std::size_t k = 0; k < playerController->playerList.size() && k < areaList.size(); ++k) {
        Player& player = *playerController->playerList[k];
        if (!player.isPlayed()) continue;
        // The count must not exceed the four entries of spawnPoint, which j indexes.
        for (int j = 0; j < IngameVariables::PlayerMarkerCount; ++j) {
            rt::GameObject* obj = runtime.CreateObject("Marker", markerParent);
            obj->SetSize(bgWidth, bgWidth);
            MarkerCom* marker = obj->AddComponent<MarkerCom>();
            marker->SetBackgroundWidth(bgWidth);
            marker->SetData(&player, j, areaList[k].spawnPoint[static_cast<std::size_t>(j)]);
            // Both lists are appended to, not cleared, so a second call would add another set of
            // markers.
            player.markerList.push_back(marker);
            m_markers.push_back(marker);
        }
    }
}

void BoardManager::SetAreaMapping() {
    if (!playerController || playerController->playerList.empty()) return;
    int z = playerController->playerList.front()->serverZoneIndex;
    // At least four, because smaller matches still play on a board of four areas.
    const int n = std::max(4, static_cast<int>(playerController->playerList.size()));
    areaMap.clear();
    // Numbers the areas from the first player's server zone onward, wrapping after n, so that zone
    // becomes area 1. With n = 4 and zone 3 the map is 3 to 1, 4 to 2, 1 to 3, 2 to 4.
    for (int i = 1; i <= n; ++i) {
        areaMap[z] = i;
        z = z + 1 > n ? 1 : z + 1;
    }
}

CellCom* BoardManager::GetMoveOnCell(CellCom* onCell, const Player& player) const {
    if (!onCell) return nullptr;
    const int die = IngameManager::Get().DiceValue();
    // Any yard cell stands for the mover's own yard: a six takes it to its own start cell.
    const int from =
        onCell->Type() == CellType::Spawn ? m_topology.YardCell(player.ownArea, 0) : onCell->boardCellId;
    // Pure geometry: tokens on the way or on the landing cell are not considered. Null means the
    // die cannot be used from here, such as a yard cell without a six.
    return CellById(m_topology.LandingCell(from, player.ownArea, die));
}

CellCom* BoardManager::GetCell(int area, int cellIndex, const MarkerCom* marker) const {
    // A yard index does not say which of the four cells is meant, so the marker supplies it and
    // the area is ignored.
    if (cellIndex == 0) return marker ? marker->SpawnCell() : nullptr;
    const BoardArea* a = Area(area);
    if (!a) return nullptr;
    if (cellIndex == IngameVariables::StartCellIndex) return a->startCell;
    if (cellIndex < IngameVariables::ColorCellStartIndex) {
        CellCom* cell = a->firstCell;
        // Follows the default links, which pass the arrow without turning into the home column. An
        // index that is not found, such as a negative one, ends the walk at the next area's first
        // cell.
        while (cell) {
            if (cell->OwnArea() != area) return nullptr;
            if (cell->CellIndex() == cellIndex) return cell;
            cell = cell->defaultNextCell;
        }
        DebugUtil::Log("UnknownCell");
        return nullptr;
    }
    return a->GoalRoadCell(cellIndex);
}

void BoardManager::PlayerEscape(const Player& player) {
    // Only raises the marker flag on the player's area; an area that is not on the board is
    // ignored.
    if (BoardArea* area = Area(player.ownArea)) area->exitShown = true;
}
