/*
 * Sets an area's rank badge and finds its home column cells by index.
 */
#include "engine/BoardArea.h"

#include "engine/CellCom.h"
#include "shell/StringUtil.h"

void BoardArea::SetRank(int newRank) {
    rank = newRank;
    // Any rank besides 1 and 2 uses badge 3, 0 included.
    rankBgName =
        "Texture/UI_Texture/" + StringUtil::Format("RankBG_0{0}", newRank == 1 || newRank == 2 ? newRank : 3);
}

CellCom* BoardArea::GoalRoadCell(int cellIndex) const {
    for (CellCom* c : goalRoadCells)
        if (c->cellIndex == cellIndex) return c;
    return nullptr;
}
