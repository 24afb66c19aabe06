#include "match_ui/BoardView.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "board/BoardTopology.h"
#include "engine/BoardManager.h"
#include "engine/CellCom.h"
#include "engine/IngameManager.h"
#include "engine/MarkerCom.h"
#include "engine/Player.h"
#include "match_ui/IngameUIHandler.h"
#include "match_ui/MarkerView.h"
#include "runtime/Runtime.h"
#include "shell/Util.h"
#include "ui/UIBuilder.h"

void BoardView::Init(BoardManager& board) {
    m_board = &board;
    rt::GameObject& node = board.GetGameObject();
    const BoardTopology& topology = board.Topology();
    // The first area's colour set picks the picture: set 2 on a board of four areas gives
    // "Board_4_2", while set 0, a negative set or an empty area list gives plain "Board_4".
    const int firstSet = board.areaList.empty() ? 0 : std::max(0, board.areaList.front().colorSetIndex);
    const std::string name = "Board_" + std::to_string(topology.AreaCount()) +
                             (firstSet > 0 ? "_" + std::to_string(firstSet) : "");
    m_picture =
        ui::Box(&node, "BoardPicture", name, 0, 0, BoardTopology::BoardSize, BoardTopology::BoardSize);
    // Depths fix the stacking from the back: picture -10, turn glow -5, landing rings -4, give-up
    // mark 59, rank background 60 and rank number 61.
    m_picture->SetDepth(-10);
    m_picture->GetGameObject().SetSiblingIndex(0);

    m_badges.assign(board.areaList.size(), AreaBadge{});
    const float cell = topology.CellSize();
    for (std::size_t k = 0; k < board.areaList.size(); ++k) {
        // The topology numbers areas from 1, the lists from 0, so entry 0 belongs to area 1.
        const int area = int(k) + 1;
        AreaBadge& badge = m_badges[k];
        const float x = topology.YardCentreX(area), y = topology.YardCentreY(area);
        badge.rankObj = ui::Node(&node, "Rank_" + std::to_string(area), x, y, cell * 2.4f, cell * 2.4f);
        badge.rankBg = ui::Box(badge.rankObj, "RankBG", "", 0, 0, cell * 2.4f, cell * 2.4f);
        badge.rankBg->SetDepth(60);
        badge.rankLabel = ui::Text(badge.rankObj, "RankLabel", "", 0, cell * 0.1f, cell * 2, cell * 1.2f,
                                   ui::text::Title, ui::color::Navy);
        badge.rankLabel->SetDepth(61);
        badge.rankObj->SetActive(false);
        badge.exitObj = &ui::Box(&node, "Escape_" + std::to_string(area), "Escape", x, y, cell * 2, cell * 2,
                                 rt::Color{0.1f, 0.1f, 0.1f, 0.8f})
                             ->GetGameObject();
        badge.exitObj->GetComponent<rt::Sprite>()->SetDepth(59);
        badge.exitObj->SetActive(false);
    }
    // The yard of the seat whose turn it is glows; a landing makes its cell ring out.
    m_turnYard = ui::Box(&node, "TurnYard", "Ring", 0, 0, cell, cell, rt::Color{1, 1, 1, 0.9f});
    m_turnYard->SetDepth(-5);
    m_turnYard->GetGameObject().SetActive(false);
    // Indexed by cell id and started at 0, so a cell's stampAniCount has to differ from 0 before
    // it first rings.
    m_stampCounts.assign(topology.Cells().size(), 0);
    for (int i = 0; i < 4; ++i) {
        Stamp stamp;
        stamp.ring = ui::Box(&node, "Stamp_" + std::to_string(i), "Ring", 0, 0, cell, cell, ui::color::Gold);
        stamp.ring->SetDepth(-4);
        stamp.ring->GetGameObject().SetActive(false);
        m_stamps.push_back(stamp);
    }
    // Null entries are skipped, and a token that already has a MarkerView keeps it instead of
    // gaining a second.
    for (MarkerCom* marker : board.Markers())
        if (marker && !marker->GetComponent<MarkerView>())
            marker->GetGameObject().AddComponent<MarkerView>(marker);
}

void BoardView::UpdateTurnYard() {
    const Player* turn = IngameManager::Exists() ? IngameManager::Get().TurnPlayer() : nullptr;
    if (const IngameUIHandler* screen = IngameUIHandler::Get(); screen && screen->MatchOver()) turn = nullptr;
    rt::GameObject& yard = m_turnYard->GetGameObject();
    if (!turn) {
        yard.SetActive(false);
        return;
    }
    const BoardTopology& topology = m_board->Topology();
    yard.SetActive(true);
    yard.SetLocalPosition(topology.YardCentreX(turn->ownArea), topology.YardCentreY(turn->ownArea));
    // The glow lies on the yard's own rim and never beyond it, so the track cells and the start
    // star next to the yard stay in sight.
    const float size = 2.f * topology.YardRadius(turn->ownArea) / (1.f + TurnPulse);
    yard.SetSize(size, size);
    // It breathes on the runtime's pulse beat, a few frames a second, like every glow at rest.
    const float wave = 0.5f + 0.5f * std::sin(float(GetRuntime().PulseTime()) * 4.f);
    GetRuntime().WakeAtNextPulse();
    yard.SetLocalScale(1.f + TurnPulse * wave);
    // A light shade of the seat's colour, so the glow shows on the yard's rim of that colour.
    const rt::Color seat = turn->color;
    rt::Color c{seat.r + (1 - seat.r) * 0.6f, seat.g + (1 - seat.g) * 0.6f, seat.b + (1 - seat.b) * 0.6f,
                0.45f + 0.5f * wave};
    m_turnYard->SetColor(c);
}

void BoardView::UpdateStamps(float dt) {
    for (Stamp& stamp : m_stamps) {
        if (stamp.time < 0) continue;
        stamp.time += dt;
        // A ring lives for 0.35 seconds. At 0.175 seconds t is 0.5, giving a scale of 1.4 and an
        // alpha of 0.5.
        const float t = stamp.time / 0.35f;
        rt::GameObject& ring = stamp.ring->GetGameObject();
        if (t >= 1) {
            stamp.time = -1;
            ring.SetActive(false);
            continue;
        }
        ring.SetLocalScale(1.f + 0.8f * t);
        stamp.ring->SetAlpha(1.f - t);
    }
    for (std::size_t id = 0; id < m_stampCounts.size(); ++id) {
        const CellCom* cell = m_board->CellById(static_cast<int>(id));
        // A landing is noticed by its changed counter, so several landings on one cell between two
        // frames make a single ring.
        if (!cell || cell->stampAniCount == m_stampCounts[id]) continue;
        m_stampCounts[id] = cell->stampAniCount;
        Stamp* free = nullptr;
        for (Stamp& stamp : m_stamps)
            if (!free || stamp.time < 0 || stamp.time > free->time) free = &stamp;
        free->time = 0;
        rt::GameObject& ring = free->ring->GetGameObject();
        ring.SetLocalPosition(cell->Position());
        // Scale and alpha are put back because the previous run left the ring enlarged and faded.
        // Ageing was done above, so the new ring is first shown at full strength.
        ring.SetLocalScale(1.f);
        free->ring->SetAlpha(1.f);
        ring.SetActive(true);
    }
}

void BoardView::LateUpdate() {
    if (!m_board) return;
    const float dt = GetRuntime().DeltaTime();
    UpdateTurnYard();
    UpdateStamps(dt);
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
