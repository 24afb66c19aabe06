#include "engine/CellCom.h"

#include <algorithm>
#include <cmath>

#include "board/BoardRules.h"
#include "engine/MarkerCom.h"
#include "engine/Player.h"

rt::Vec3 CellCom::Position() const {
    return GetGameObject().LocalPosition();
}

CellCom* CellCom::GetNextCell(const Player& player) const {
    return GetNextCell(player.ownArea, true);
}

// Only an Arrow cell of the asked area branches off to conditionNextCell; with checkCondition
// false even that seat stays on the default path.
CellCom* CellCom::GetNextCell(int area, bool checkCondition) const {
    if (checkCondition && type == CellType::Arrow && ownArea == area) return conditionNextCell;
    return defaultNextCell;
}

void CellCom::EnterCell(MarkerCom* marker) {
    if (!marker) return;
    enterMarkerList.push_back(marker);
    SetMarkerTransform();
}

// hasBackHome is reset first, so a caller's old value never survives. Victims are recorded in
// arrival order, and the newcomer joins the list only after they have been sent home.
void CellCom::EnterCell(MarkerCom* marker, bool& hasBackHome, std::vector<MarkerCom*>* captured) {
    hasBackHome = false;
    if (marker && IsCaptureCell(type)) {
        // Sending a token home makes it leave this cell, so walk a copy.
        const std::vector<MarkerCom*> standing = enterMarkerList;
        for (MarkerCom* other : standing) {
            if (other->OwnArea() == marker->OwnArea()) continue;
            hasBackHome = true;
            if (captured) captured->push_back(other);
            other->BackHome();
        }
    }
    EnterCell(marker);
}

bool CellCom::HasBackHomeMarker(int checkArea) const {
    if (!IsCaptureCell(type)) return false;
    return std::any_of(enterMarkerList.begin(), enterMarkerList.end(),
                       [&](const MarkerCom* m) { return m->OwnArea() != checkArea; });
}

void CellCom::LeaveCell(MarkerCom* marker) {
    if (!marker) return;
    // A crowded cell shrinks and shifts its tokens, so the leaver gets full size and the cell's
    // centre back before the rest close up.
    marker->SetTransformData(Position(), {1, 1, 1});
    std::erase(enterMarkerList, marker);
    SetMarkerTransform();
}

// canBackHomeCount is written even when the landing is refused.
bool CellCom::CanOnCell(const Player& checkPlayer, int& canBackHomeCount) const {
    int others = 0;
    for (const MarkerCom* m : enterMarkerList)
        if (m->OwnPlayer() != &checkPlayer) ++others;
    const BoardRules::LandingTest test = BoardRules::TestLanding(type, others);
    canBackHomeCount = test.backHomeCount;
    return test.canLand;
}

void CellCom::SetMarkerTransform() {
    const int n = static_cast<int>(enterMarkerList.size());
    if (n == 0) return;
    const rt::Vec3 here = Position();
    if (static_cast<int>(enterCellPos.size()) >= n) {
        for (int k = 0; k < n; ++k) enterMarkerList[k]->SetTransformData(enterCellPos[k], {1, 1, 1});
    } else if (n == 1) {
        enterMarkerList[0]->SetTransformData(here, {1, 1, 1});
        enterMarkerList[0]->SetDepth(IngameVariables::MarkerDepth);
    } else if (IsGoal()) {
        // Home tokens in a small square cluster, each apart from the others, so they can be
        // counted at a glance (in a row they would cover each other in the narrow goal).
        const float w = spriteWidth > 0 ? spriteWidth : DefaultSpriteWidth;
        const float s = 0.62f, d = w * 0.3f;
        for (int k = 0; k < n; ++k) {
            const float x = (k % 2 == 0 ? -d : d), y = (n <= 2 ? 0.f : (k / 2 == 0 ? -d : d));
            enterMarkerList[k]->SetTransformData({here.x + x, here.y + y, here.z}, {s, s, 1});
        }
    } else {
        const float s = n == 2 ? 1.f : 1.f - 0.085f * static_cast<float>(n - 2);
        const float w = spriteWidth > 0 ? spriteWidth : DefaultSpriteWidth;
        const float c = w - std::floor(s * enterMarkerList[0]->BackgroundWidth());
        for (int k = 0; k < n; ++k) {
            const float x = c / 2 - static_cast<float>(k) * c / static_cast<float>(n - 1);
            enterMarkerList[k]->SetTransformData({here.x + x, here.y, here.z}, {s, s, 1});
        }
    }
    if (n >= 2) {
        std::vector<MarkerCom*> order = enterMarkerList;
        std::stable_sort(order.begin(), order.end(), [](const MarkerCom* a, const MarkerCom* b) {
            const rt::Vec3 pa = a->GetGameObject().LocalPosition(), pb = b->GetGameObject().LocalPosition();
            return pa.y != pb.y ? pa.y < pb.y : pa.x < pb.x;
        });
        for (int k = 0; k < n; ++k) order[k]->SetDepth(n + 2 - k);
    }
}
