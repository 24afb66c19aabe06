#include "engine/SaveManager.h"

#include <iomanip>
#include <locale>
#include <sstream>

#include "engine/BoardManager.h"
#include "engine/CellCom.h"
#include "engine/IngameManager.h"
#include "engine/MarkerCom.h"
#include "engine/PlayerController.h"
#include "runtime/IPreferences.h"
#include "runtime/Runtime.h"
#include "shell/DebugUtil.h"
#include "shell/StringUtil.h"

rt::IPreferences* SaveManager::Preferences() const {
    if (m_preferences) return m_preferences;
    rt::Runtime* runtime = rt::Runtime::Current();
    return runtime ? runtime->Preferences() : nullptr;
}

std::string SaveManager::GameDataKey(std::string_view saveDate) {
    return StringUtil::Format(SavedInGameDataKey, saveDate);
}

std::string SaveManager::FormatDate(std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    std::ostringstream out;
    try {
        out.imbue(std::locale(""));
    } catch (const std::exception&) {
        out.imbue(std::locale::classic());
    }
    out << std::put_time(&local, "%a, %d %b %Y %H:%M:%S");
    return out.str();
}

bool SaveManager::IsDateText(std::string_view text) {
    std::tm parsed{};
    std::istringstream in{std::string(text)};
    try {
        in.imbue(std::locale(""));
    } catch (const std::exception&) {
        in.imbue(std::locale::classic());
    }
    in >> std::get_time(&parsed, "%a, %d %b %Y %H:%M:%S");
    return !in.fail();
}

const std::vector<SaveDataFormat>& SaveManager::LoadSaveDataList() {
    if (saveList) return *saveList;
    saveList.emplace();
    rt::IPreferences* prefs = Preferences();
    const std::string text = prefs ? prefs->GetString(SavedRoomInfoDataKey) : std::string();
    if (text.empty()) return *saveList;
    auto json = SaveJson::Parse(text);
    if (!json || !json->is_array()) {
        // Keep the unreadable text aside so that the next save does not destroy it.
        DebugUtil::Error("The list of saved games is unreadable; it was kept as {0}", UnreadableListKey);
        if (prefs) prefs->SetString(UnreadableListKey, text);
        return *saveList;
    }
    for (const auto& entry : *json) {
        saveList->push_back(SaveDataFormat::FromJsonOrKeep(entry));
        if (saveList->back().unreadable)
            DebugUtil::Error("A saved game entry is unreadable; it is kept as it is");
    }
    return *saveList;
}

std::optional<GameDataFormat> SaveManager::LoadGameData(std::string_view key) {
    rt::IPreferences* prefs = Preferences();
    if (!prefs) return std::nullopt;
    const std::string recordKey = GameDataKey(key);
    if (!prefs->HasKey(recordKey)) {
        DebugUtil::Error("Saved game record {0} is missing", recordKey);
        return std::nullopt;
    }
    auto data = GameDataFormat::FromText(prefs->GetString(recordKey));
    if (!data) DebugUtil::Error("Saved game record {0} is unreadable", recordKey);
    return data;
}

void SaveManager::DeleteSaveData(const SaveDataFormat& data) {
    if (!saveList) return;
    auto it = std::find_if(saveList->begin(), saveList->end(), [&](const SaveDataFormat& s) {
        return s.saveDate == data.saveDate && s.saveName == data.saveName;
    });
    if (it == saveList->end()) return;
    const std::string date = it->saveDate;
    const auto at = it - saveList->begin();
    SaveDataFormat removed = *it;
    saveList->erase(it);
    // The list goes first: a delete cut off leaves a record without an entry, never an entry
    // without its record.
    if (!SaveRoomData()) {
        saveList->insert(saveList->begin() + at, std::move(removed));
        return;
    }
    // Entries written before save dates were made unique may share a record: keep it while one
    // of them still names it.
    const bool shared = std::any_of(saveList->begin(), saveList->end(),
                                    [&](const SaveDataFormat& s) { return s.saveDate == date; });
    if (rt::IPreferences* prefs = Preferences(); prefs && !shared) prefs->DeleteKey(GameDataKey(date));
}

bool SaveManager::SaveRoomData() {
    rt::IPreferences* prefs = Preferences();
    if (!prefs || !saveList) return false;
    SaveJson::Json list = SaveJson::Json::array();
    for (const auto& s : *saveList) list.push_back(s.ToJson());
    if (prefs->SetString(SavedRoomInfoDataKey, SaveJson::Dump(list))) return true;
    DebugUtil::Error("The list of saved games could not be written");
    return false;
}

std::string SaveManager::UniqueSaveDate(const std::string& date) const {
    rt::IPreferences* prefs = Preferences();
    auto taken = [&](const std::string& candidate) {
        if (prefs && prefs->HasKey(GameDataKey(candidate))) return true;
        return std::any_of(saveList->begin(), saveList->end(),
                           [&](const SaveDataFormat& s) { return s.saveDate == candidate; });
    };
    if (!taken(date)) return date;
    for (int n = 2;; ++n) {
        std::string candidate = date + " (" + std::to_string(n) + ")";
        if (!taken(candidate)) return candidate;
    }
}

std::optional<GameDataFormat> SaveManager::MakeGameData() {
    if (!IngameManager::Exists() || !PlayerController::Exists()) return std::nullopt;
    IngameManager& im = IngameManager::Get();
    const PlayerController& pc = PlayerController::Get();
    if (!im.GetRoomInfo()) return std::nullopt;
    GameDataFormat game;
    game.roomInfo = RoomInfoData(*im.GetRoomInfo());
    const Player* turn = im.TurnPlayer();
    const Player* first = nullptr;
    if (turn && (turn->isMovable() || turn->isRollable()))
        first = turn;
    else
        first = im.PredictNextTurnPlayer();
    game.ownTurnUserId = first ? first->userId : IngameVariables::EmptyPlayerUserId;

    // A capture in mid-move has not happened yet on the board: the token it will send home is
    // saved in its yard, where the move will leave it.
    const MarkerCom* mover = nullptr;
    if (turn)
        for (const MarkerCom* m : turn->markerList)
            if (m->isMoving() && !m->IsBackHome()) mover = m;
    const CellCom* moverLanding = mover ? mover->MoveEndCell() : nullptr;
    const bool moverCaptures =
        moverLanding && im.isLocalPlay() && moverLanding->HasBackHomeMarker(mover->OwnArea());
    // Nor has a token moving into its goal been counted: its seat is saved with the count (and,
    // for its last token, the rank) that the move will give it.
    const bool moverReachesGoal = moverLanding && moverLanding->IsGoal();

    for (const auto& p : pc.playerList) {
        PlayerData seat;
        seat.userId = p->userId;
        seat.listIndex = p->listIndex;
        seat.colorIndex = p->colorIndex;
        seat.goalInMarkerCount = p->goalInMarkerCount;
        seat.rank = p->rank;
        seat.isAI = p->isAI;
        seat.ownArea = p->ownArea;
        seat.state = static_cast<int>(p->State());
        seat.name = p->name;
        if (moverReachesGoal && p.get() == turn) {
            ++seat.goalInMarkerCount;
            if (seat.goalInMarkerCount == IngameVariables::PlayerMarkerCount && seat.rank == 0) {
                seat.rank = static_cast<int>(pc.endPlayerList.size()) + 1;
                seat.state = static_cast<int>(IngameVariables::PlayerState::PlayEnd);
            }
        }
        for (const MarkerCom* m : p->markerList) {
            MarkerData token;
            token.state = static_cast<int>(m->State());
            token.markerIndex = m->MarkerIndex();
            const CellCom* cell = m->MoveEndCell();
            const bool captured =
                moverCaptures && m != mover && cell == moverLanding && m->OwnArea() != mover->OwnArea();
            if (captured) cell = m->SpawnCell();
            if (cell) {
                token.onCellArea = cell->OwnArea();
                token.onCellIndex = cell->CellIndex();
            }
            if (captured) token.state = static_cast<int>(MarkerCom::MarkerState::Wait);
            if (m == mover && moverReachesGoal) token.state = static_cast<int>(MarkerCom::MarkerState::Goal);
            seat.markerList.push_back(token);
        }
        game.playerList.push_back(std::move(seat));
    }
    return game;
}

bool SaveManager::SaveGame(std::string_view saveName) {
    rt::IPreferences* prefs = Preferences();
    auto game = MakeGameData();
    if (!prefs || !game) {
        DebugUtil::Error("There is no running match to save");
        return false;
    }
    return SaveGame(saveName, *game);
}

bool SaveManager::SaveGame(std::string_view saveName, const GameDataFormat& game) {
    rt::IPreferences* prefs = Preferences();
    if (!prefs) return false;
    LoadSaveDataList();
    // Two saves within one second would share a record key; the later one gets its own. The
    // date comes from the device's culture and may not be UTF-8: made valid before it is a key.
    const std::string date = UniqueSaveDate(SaveJson::ValidUtf8(CurrentDateText()));
    SaveDataFormat entry;
    entry.saveName = SaveJson::ValidUtf8(saveName);
    entry.saveDate = date;
    for (const auto& p : game.playerList) entry.playerList.push_back({p.userId, p.name, p.colorIndex});
    // The record goes first: an interrupted save then leaves no entry without its record.
    const std::string recordKey = GameDataKey(date);
    if (!prefs->SetString(recordKey, SaveJson::Dump(game.ToJson()))) {
        DebugUtil::Error("Saved game record {0} could not be written", recordKey);
        return false;
    }
    saveList->insert(saveList->begin(), entry);
    if (!SaveRoomData()) {
        // No record may stay behind without its entry.
        saveList->erase(saveList->begin());
        prefs->DeleteKey(recordKey);
        return false;
    }
    return true;
}
