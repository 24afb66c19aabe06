#include "engine/PlayerData.h"

SaveJson::Json PlayerData::ToJson() const {
    SaveJson::Json j = SaveJson::Json::object();
    j["userId"] = userId;
    j["listIndex"] = listIndex;
    j["colorIndex"] = colorIndex;
    j["goalInMarkerCount"] = goalInMarkerCount;
    j["rank"] = rank;
    j["isAI"] = isAI;
    j["ownArea"] = ownArea;
    j["state"] = state;
    j["markerList"] = SaveJson::Json::array();
    for (const auto& m : markerList) j["markerList"].push_back(m.ToJson());
    // After the members older readers know; saves without it read as an empty name.
    j["name"] = name;
    return j;
}

std::optional<PlayerData> PlayerData::FromJson(const SaveJson::Json& json) {
    if (!json.is_object()) return std::nullopt;
    PlayerData d;
    bool ok = SaveJson::ReadInt(json, "userId", d.userId) &&
              SaveJson::ReadInt(json, "listIndex", d.listIndex) &&
              SaveJson::ReadInt(json, "colorIndex", d.colorIndex) &&
              SaveJson::ReadInt(json, "goalInMarkerCount", d.goalInMarkerCount) &&
              SaveJson::ReadInt(json, "rank", d.rank) && SaveJson::ReadBool(json, "isAI", d.isAI) &&
              SaveJson::ReadInt(json, "ownArea", d.ownArea) && SaveJson::ReadInt(json, "state", d.state) &&
              SaveJson::ReadText(json, "name", d.name);
    ok = ok && d.state >= 0 && d.state <= 8 && d.ownArea >= 1 && d.ownArea <= 6 && d.listIndex >= 0 &&
         d.listIndex < 6 && d.colorIndex >= 0 && d.goalInMarkerCount >= 0 && d.goalInMarkerCount <= 4 &&
         d.rank >= 0;
    if (const SaveJson::Json* list = SaveJson::ReadArray(json, "markerList", false, ok)) {
        if (list->size() > 4) ok = false;
        for (const auto& m : *list) {
            auto marker = MarkerData::FromJson(m);
            if (!marker) return std::nullopt;
            d.markerList.push_back(*marker);
        }
    }
    if (!ok) return std::nullopt;
    return d;
}
