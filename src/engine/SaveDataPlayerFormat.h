#pragma once
// One seat position of a save entry in the list of saves.
#include <optional>
#include <string>

#include "engine/SaveJson.h"

struct SaveDataPlayerFormat {
    int userId = -1;
    std::string name;  // the seat's name; empty for an empty seat and in older saves
    int colorIndex = 0;

    SaveJson::Json ToJson() const;
    static std::optional<SaveDataPlayerFormat> FromJson(const SaveJson::Json& json);
};
