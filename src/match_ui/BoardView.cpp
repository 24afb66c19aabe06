#include "match_ui/BoardView.h"

#include <algorithm>
#include <string>

#include "board/BoardTopology.h"
#include "engine/BoardManager.h"
#include "engine/MarkerCom.h"
#include "lobby/UIBuilder.h"
#include "match_ui/MarkerView.h"
#include "shell/Util.h"

void BoardView::Init(BoardManager& board) {
    m_board = &board;
    rt::GameObject& node = board.GetGameObject();
    const BoardTopology& topology = board.Topology();
    const int firstSet = board.areaList.empty() ? 0 : std::max(0, board.areaList.front().colorSetIndex);
    const std::string name =
        "Board_" + std::to_string(topology.AreaCount()) + (firstSet > 0 ? "_" + std::to_string(firstSet) : "");
    m_picture = ui::Box(&node, "BoardPicture", name, 0, 0, BoardTopology::BoardSize, BoardTopology::BoardSize);
    m_picture->SetDepth(-10);
    m_picture->GetGameObject().SetSiblingIndex(0);

    m_badges.assign(board.areaList.size(), AreaBadge{});
    const float cell = topology.CellSize();
    for (std::size_t k = 0; k < board.areaList.size(); ++k) {
        const int area = int(k) + 1;
        AreaBadge& badge = m_badges[k];
        const float x = topology.YardCentreX(area), y = topology.YardCentreY(area);
        badge.rankObj = ui::Node(&node, "Rank_" + std::to_string(area), x, y, cell * 2.4f, cell * 2.4f);
        badge.rankBg = ui::Box(badge.rankObj, "RankBG", "", 0, 0, cell * 2.4f, cell * 2.4f);
        badge.rankBg->SetDepth(60);
        badge.rankLabel = ui::Text(badge.rankObj, "RankLabel", "", 0, cell * 0.1f, cell * 2, cell * 1.2f, ui::text::Title,
                                   ui::color::Navy);
        badge.rankLabel->SetDepth(61);
        badge.rankObj->SetActive(false);
        badge.exitObj = &ui::Box(&node, "Escape_" + std::to_string(area), "Escape", x, y, cell * 2, cell * 2,
                                 rt::Color{0.1f, 0.1f, 0.1f, 0.8f})
                             ->GetGameObject();
        badge.exitObj->GetComponent<rt::Sprite>()->SetDepth(59);
        badge.exitObj->SetActive(false);
    }
    for (MarkerCom* marker : board.Markers())
        if (marker && !marker->GetComponent<MarkerView>()) marker->GetGameObject().AddComponent<MarkerView>(marker);
}

void BoardView::LateUpdate() {
    if (!m_board) return;
    for (std::size_t k = 0; k < m_badges.size() && k < m_board->areaList.size(); ++k) {
        const BoardArea& area = m_board->areaList[k];
        AreaBadge& badge = m_badges[k];
        if (area.rank != badge.shownRank) {
            badge.shownRank = area.rank;
            Util::SetActiveObject(badge.rankObj, area.rank > 0);
            if (area.rank > 0) {
                badge.rankBg->SetSpriteName(area.rankBgName);
                badge.rankLabel->SetText(std::to_string(area.rank));
            }
        }
        if (badge.exitObj->ActiveSelf() != area.exitShown) badge.exitObj->SetActive(area.exitShown);
    }
}
