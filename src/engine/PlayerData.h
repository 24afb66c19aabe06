#pragma once
// One seat position of a saved game, with its tokens (none for an empty seat).
#include <optional>
#include <string>
#include <vector>

#include "engine/MarkerData.h"

struct PlayerData {
    int userId = -1;
    int listIndex = 0;
    int colorIndex = 0;
    int goalInMarkerCount = 0;
    int rank = 0;
    bool isAI = false;
    int ownArea = 1;
    int state = 0;     // IngameVariables::PlayerState
    std::string name;  // the name shown for the seat; empty in saves made before names were kept
    std::vector<MarkerData> markerList;

    SaveJson::Json ToJson() const;
    static std::optional<PlayerData> FromJson(const SaveJson::Json& json);
};
