/*
 * Rebuilds a RoomInfo from its saved form; type must already hold a valid number.
 */
#include "engine/RoomInfo.h"

#include "engine/RoomInfoData.h"

RoomInfo::RoomInfo(const RoomInfoData& data)
    : type(static_cast<IngameVariables::GameType>(data.type)),
      playerCount(data.playerCount),
      loadGame(data.loadGame),
      loadGameIndex(data.loadGameIndex) {}
