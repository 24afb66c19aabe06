/*
 * Turns the kind of a match into plain values and carries them to and from JSON. The game type
 * travels as the enum's number, which RoomInfo's constructor casts back.
 */
#include "engine/RoomInfoData.h"

#include "engine/RoomInfo.h"

RoomInfoData::RoomInfoData(const RoomInfo& info)
    : type(static_cast<int>(info.type)),
      playerCount(info.playerCount),
      loadGame(info.loadGame),
      loadGameIndex(info.loadGameIndex) {}

SaveJson::Json RoomInfoData::ToJson() const {
    SaveJson::Json j = SaveJson::Json::object();
    j["type"] = type;
    j["playerCount"] = playerCount;
    j["loadGame"] = loadGame;
    j["loadGameIndex"] = loadGameIndex;
    return j;
}

std::optional<RoomInfoData> RoomInfoData::FromJson(const SaveJson::Json& json) {
    if (!json.is_object()) return std::nullopt;
    RoomInfoData d;
    // Only playerCount must be present, since its default of 0 is no playable count. A record
    // without a type reads as 1.
    const bool ok = SaveJson::ReadInt(json, "type", d.type) &&
                    SaveJson::ReadInt(json, "playerCount", d.playerCount, true) &&
                    SaveJson::ReadBool(json, "loadGame", d.loadGame) &&
                    SaveJson::ReadInt(json, "loadGameIndex", d.loadGameIndex);
    // Only games played on this device are saved; anything else cannot be continued here.
    if (!ok || (d.type != 0 && d.type != 1) || d.playerCount < 2 || d.playerCount > 6) return std::nullopt;
    return d;
}
