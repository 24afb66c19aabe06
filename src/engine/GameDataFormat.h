#pragma once
// The record of one saved game: what kind of match, every seat position, and who plays first
// when it continues.
#include <optional>
#include <string_view>
#include <vector>

#include "engine/PlayerData.h"
#include "engine/RoomInfoData.h"

struct GameDataFormat {
    RoomInfoData roomInfo;
    std::vector<PlayerData> playerList;
    int ownTurnUserId = -1;

    SaveJson::Json ToJson() const;
    static std::optional<GameDataFormat> FromJson(const SaveJson::Json& json);
    static std::optional<GameDataFormat> FromText(std::string_view text);
};
