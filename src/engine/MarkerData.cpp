/*
 * Converts one token's record to a JSON object and back, giving no record at all when a field is
 * missing or out of range.
 */
#include "engine/MarkerData.h"

SaveJson::Json MarkerData::ToJson() const {
    SaveJson::Json j = SaveJson::Json::object();
    j["state"] = state;
    j["markerIndex"] = markerIndex;
    j["onCellArea"] = onCellArea;
    j["onCellIndex"] = onCellIndex;
    return j;
}

std::optional<MarkerData> MarkerData::FromJson(const SaveJson::Json& json) {
    if (!json.is_object()) return std::nullopt;
    MarkerData d;
    bool ok = SaveJson::ReadInt(json, "state", d.state) &&
              SaveJson::ReadInt(json, "markerIndex", d.markerIndex) &&
              SaveJson::ReadInt(json, "onCellArea", d.onCellArea) &&
              SaveJson::ReadInt(json, "onCellIndex", d.onCellIndex);
    // The area limit suits the largest board, so area 5 passes even for a four-seat game; finding
    // the actual cell is left to MarkerCom::PasteData.
    ok = ok && d.state >= 0 && d.state <= 3 && d.markerIndex >= 1 && d.markerIndex <= 4 &&
         d.onCellArea >= 1 && d.onCellArea <= 6 && d.onCellIndex >= 0 &&
         d.onCellIndex <= BoardTopology::GoalIndex;
    if (!ok) return std::nullopt;
    return d;
}
