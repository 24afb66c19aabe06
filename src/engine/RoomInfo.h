#pragma once
// The kind of one match: game type, seats that play, and whether it continues a saved game.
#include "engine/IngameVariables.h"

struct RoomInfoData;

class RoomInfo {
public:
    RoomInfo() = default;
    RoomInfo(IngameVariables::GameType gameType, int count) : type(gameType), playerCount(count) {}
    explicit RoomInfo(const RoomInfoData& data);

    IngameVariables::GameType type = IngameVariables::GameType::AI;
    int playerCount = 0;
    bool loadGame = false;
    int loadGameIndex = 0;
};
