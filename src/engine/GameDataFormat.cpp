#include "engine/GameDataFormat.h"

#include <algorithm>

#include "engine/IngameVariables.h"

namespace {

// A record that reads but could not be played: each seat must stand at its own position with its
// own area, a ranked seat must have finished, and every token must lie on this board, in its own
// yard or home column when it is in one.
bool FitsTheBoard(const GameDataFormat& d) {
    if (d.roomInfo.type != static_cast<int>(IngameVariables::GameType::Local)) return false;
    const int areas = std::max(BoardTopology::MinAreas, d.roomInfo.playerCount);
    if (static_cast<int>(d.playerList.size()) > areas) return false;
    for (std::size_t k = 0; k < d.playerList.size(); ++k) {
        const PlayerData& seat = d.playerList[k];
        if (seat.listIndex != static_cast<int>(k) || seat.ownArea != static_cast<int>(k) + 1) return false;
        const bool finished = seat.state == static_cast<int>(IngameVariables::PlayerState::PlayEnd);
        if (seat.rank > 0 && (!finished || seat.rank > d.roomInfo.playerCount)) return false;
        for (const MarkerData& token : seat.markerList) {
            if (token.onCellArea > areas) return false;
            const bool ownCellsOnly =
                token.onCellIndex == 0 || token.onCellIndex >= BoardTopology::ColorCellStartIndex;
            if (ownCellsOnly && token.onCellArea != seat.ownArea) return false;
        }
    }
    return true;
}

}  // namespace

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
    if (!FitsTheBoard(d)) return std::nullopt;
    return d;
}

std::optional<GameDataFormat> GameDataFormat::FromText(std::string_view text) {
    auto json = SaveJson::Parse(text);
    if (!json) return std::nullopt;
    return FromJson(*json);
}
