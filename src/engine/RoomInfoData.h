#pragma once
// The match kind of a saved game.
#include <optional>

#include "engine/SaveJson.h"

class RoomInfo;

struct RoomInfoData {
    int type = 1;  // IngameVariables::GameType, 1 for Local
    int playerCount = 0;
    bool loadGame = false;
    int loadGameIndex = 0;

    RoomInfoData() = default;
    explicit RoomInfoData(const RoomInfo& info);

    SaveJson::Json ToJson() const;
    static std::optional<RoomInfoData> FromJson(const SaveJson::Json& json);
};
