#pragma once
// Saved local games in the plain preference store: one JSON list of save entries (newest first)
// and one JSON game record per save, keyed by the entry's date text.
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/GameDataFormat.h"
#include "engine/SaveDataFormat.h"
#include "shell/Singleton.h"

namespace rt {
class IPreferences;
}

class SaveManager : public Singleton<SaveManager> {
public:
    static constexpr std::string_view SavedRoomInfoDataKey = "SavedRoomInfoData";
    static constexpr std::string_view SavedInGameDataKey = "SavedInGameData_{0}";
    // Where an unreadable list is kept before a new one replaces it.
    static constexpr std::string_view UnreadableListKey = "SavedRoomInfoData_Unreadable";
    static constexpr std::string_view DateTimeFormat = "ddd, dd MMM yyyy HH:mm:ss";

    std::optional<std::vector<SaveDataFormat>> saveList;

    // Saves the running match; false when there is none or no store.
    bool SaveGame(std::string_view saveName);
    // Saves this record under a new entry: the record first, then the list, so a save cut off
    // leaves the list as it was.
    bool SaveGame(std::string_view saveName, const GameDataFormat& game);
    const std::vector<SaveDataFormat>& LoadSaveDataList();
    // The record of the save with that date text; none when it is missing or unreadable.
    std::optional<GameDataFormat> LoadGameData(std::string_view key);
    void DeleteSaveData(const SaveDataFormat& data);
    // Writes the list; false (logged) when it did not reach the store.
    bool SaveRoomData();

    static std::string GameDataKey(std::string_view saveDate);
    // The date text of a moment in local time, in the device's language ("Tue, 05 Mar 2019 17:04:09").
    static std::string FormatDate(std::time_t when);
    // Whether text reads as a date written by FormatDate (the name a save is offered by default).
    static bool IsDateText(std::string_view text);
    std::string CurrentDateText() const { return FormatDate(m_clock ? m_clock() : std::time(nullptr)); }
    void SetClock(std::function<std::time_t()> clock) { m_clock = std::move(clock); }
    // The store used (the runtime's plain preferences unless set).
    void SetPreferences(rt::IPreferences* preferences) { m_preferences = preferences; }

    // The game record of the running match, as SaveGame writes it.
    static std::optional<GameDataFormat> MakeGameData();

private:
    rt::IPreferences* Preferences() const;
    std::string UniqueSaveDate(const std::string& date) const;

    std::function<std::time_t()> m_clock;
    rt::IPreferences* m_preferences = nullptr;
};
