#include "engine/GameDataFormat.h"

SaveJson::Json GameDataFormat::ToJson() const {
    SaveJson::Json j = SaveJson::Json::object();
    j["roomInfo"] = roomInfo.ToJson();
    j["playerList"] = SaveJson::Json::array();
    for (const auto& p : playerList) j["playerList"].push_back(p.ToJson());
    j["ownTurnUserId"] = ownTurnUserId;
    return j;
}

std::optional<GameDataFormat> GameDataFormat::FromJson(const SaveJson::Json& json) {
    if (!json.is_object() || !json.contains("roomInfo")) return std::nullopt;
    GameDataFormat d;
    auto room = RoomInfoData::FromJson(json["roomInfo"]);
    if (!room) return std::nullopt;
    d.roomInfo = *room;
    bool ok = SaveJson::ReadInt(json, "ownTurnUserId", d.ownTurnUserId);
    const SaveJson::Json* list = SaveJson::ReadArray(json, "playerList", true, ok);
    if (!ok || !list || list->size() > 6) return std::nullopt;
    for (const auto& p : *list) {
        auto player = PlayerData::FromJson(p);
        if (!player) return std::nullopt;
        d.playerList.push_back(*player);
    }
    return d;
}

std::optional<GameDataFormat> GameDataFormat::FromText(std::string_view text) {
    auto json = SaveJson::Parse(text);
    if (!json) return std::nullopt;
    return FromJson(*json);
}
