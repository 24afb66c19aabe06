#pragma once
// One entry of the list of saves: the name the user gave, the date text of the save (also the
// key of its game record) and the seats.
#include <optional>
#include <string>
#include <vector>

#include "engine/SaveDataPlayerFormat.h"

struct SaveDataFormat {
    std::string saveName;
    std::string saveDate;
    std::vector<SaveDataPlayerFormat> playerList;
    // An entry of the stored list that did not read: kept as it was so that the next write of
    // the list does not drop it (its record stays deletable by its date, when that read).
    std::optional<SaveJson::Json> unreadable;

    // Seats somebody plays (the load list shows this number).
    int PlayedSeatCount() const;

    SaveJson::Json ToJson() const;
    static std::optional<SaveDataFormat> FromJson(const SaveJson::Json& json);
    // FromJson, or else the entry kept as unreadable.
    static SaveDataFormat FromJsonOrKeep(const SaveJson::Json& json);
    bool operator==(const SaveDataFormat& o) const {
        return saveDate == o.saveDate && saveName == o.saveName;
    }
};
