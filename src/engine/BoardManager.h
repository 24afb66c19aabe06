#pragma once
// The board of one match scene: builds its cells from the board topology, owns the areas, creates
// the tokens of every played seat, and answers where a token lands. It also runs the computer's
// and the automatic-roll routines, so they end with the scene.
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "board/BoardTopology.h"
#include "engine/BoardArea.h"
#include "runtime/Component.h"
#include "runtime/IRenderer.h"
#include "runtime/WeakRef.h"

class CellCom;
class MarkerCom;
class Player;
class PlayerController;

class BoardManager : public rt::Component {
public:
    explicit BoardManager(int areaCount);

    // The board of the current match scene, or null.
    static BoardManager* Instance();

    PlayerController* playerController = nullptr;
    std::vector<BoardArea> areaList;
    rt::GameObject* markerParent = nullptr;
    std::map<int, int> areaMap;  // server zone -> client area (online)

    void Init();
    void SetColor();
    static rt::Color GetColor(int colorSetIndex, std::string_view name);
    void CreateMarkers();
    void SetAreaMapping();
    CellCom* GetMoveOnCell(CellCom* onCell, const Player& player) const;
    CellCom* GetCell(int area, int cellIndex, const MarkerCom* marker) const;
    void PlayerEscape(const Player& player);

    BoardArea* Area(int area);
    const BoardArea* Area(int area) const;
    const BoardTopology& Topology() const { return m_topology; }
    CellCom* CellById(int boardCellId) const;
    const std::vector<MarkerCom*>& Markers() const { return m_markers; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void BuildCells();

    BoardTopology m_topology;
    std::vector<CellCom*> m_cells;  // by topology id
    std::vector<MarkerCom*> m_markers;
};
