#pragma once
// One token of a saved seat: its state, number and the cell it stands on (or was moving to).
#include <optional>

#include "board/BoardTopology.h"
#include "engine/SaveJson.h"

struct MarkerData {
    int state = 0;        // MarkerCom::MarkerState
    int markerIndex = 1;  // 1..4
    int onCellArea = 1;
    int onCellIndex = 0;  // 0 the yard, 1..13 the track, 14 and up the home column and goal

    SaveJson::Json ToJson() const;
    static std::optional<MarkerData> FromJson(const SaveJson::Json& json);
};
