/*
 * Carries one seat of a save entry to and from JSON.
 */
#include "engine/SaveDataPlayerFormat.h"

SaveJson::Json SaveDataPlayerFormat::ToJson() const {
    SaveJson::Json j = SaveJson::Json::object();
    j["userId"] = userId;
    j["name"] = name;
    j["colorIndex"] = colorIndex;
    return j;
}

std::optional<SaveDataPlayerFormat> SaveDataPlayerFormat::FromJson(const SaveJson::Json& json) {
    if (!json.is_object()) return std::nullopt;
    SaveDataPlayerFormat d;
    // An empty object reads as user -1 with colour 0; a member of the wrong type rejects the seat.
    if (!SaveJson::ReadInt(json, "userId", d.userId) || !SaveJson::ReadText(json, "name", d.name) ||
        !SaveJson::ReadInt(json, "colorIndex", d.colorIndex))
        return std::nullopt;
    return d;
}
