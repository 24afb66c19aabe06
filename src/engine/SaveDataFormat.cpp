/*
 * Carries one entry of the save list to and from JSON, and passes an entry it cannot read through
 * unchanged.
 */
#include "engine/SaveDataFormat.h"

#include "engine/IngameVariables.h"

int SaveDataFormat::PlayedSeatCount() const {
    int n = 0;
    for (const auto& p : playerList)
        if (p.userId != IngameVariables::EmptyPlayerUserId) ++n;
    return n;
}

SaveJson::Json SaveDataFormat::ToJson() const {
    // Returns the stored JSON itself, so rewriting the list loses nothing of it.
    if (unreadable) return *unreadable;
    SaveJson::Json j = SaveJson::Json::object();
    j["saveName"] = saveName;
    j["saveDate"] = saveDate;
    j["playerList"] = SaveJson::Json::array();
    for (const auto& p : playerList) j["playerList"].push_back(p.ToJson());
    return j;
}

std::optional<SaveDataFormat> SaveDataFormat::FromJson(const SaveJson::Json& json) {
    if (!json.is_object()) return std::nullopt;
    SaveDataFormat d;
    // The date is required because the game record is looked up by it; a missing name just stays
    // empty.
    bool ok = SaveJson::ReadText(json, "saveName", d.saveName) &&
              SaveJson::ReadText(json, "saveDate", d.saveDate, true);
    const SaveJson::Json* list = SaveJson::ReadArray(json, "playerList", false, ok);
    if (!ok) return std::nullopt;
    if (list) {
        for (const auto& p : *list) {
            auto player = SaveDataPlayerFormat::FromJson(p);
            // One bad seat rejects the entry, which FromJsonOrKeep then keeps whole.
            if (!player) return std::nullopt;
            d.playerList.push_back(*player);
        }
    }
    return d;
}

SaveDataFormat SaveDataFormat::FromJsonOrKeep(const SaveJson::Json& json) {
    if (auto d = FromJson(json)) return std::move(*d);
    SaveDataFormat kept;
    kept.unreadable = json;
    // The results are ignored on purpose: a text that does not read stays empty.
    SaveJson::ReadText(json, "saveName", kept.saveName);
    SaveJson::ReadText(json, "saveDate", kept.saveDate);
    return kept;
}
